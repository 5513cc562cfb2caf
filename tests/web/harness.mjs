// What the browser tests, the web benchmark and the screenshots share: the game's web build
// served on 127.0.0.1, Debian's Chromium driven headless through playwright-core, and the page
// run by an automation script whose replies the page collects (window.curbsideReplies), so that
// a test can wait for the game to reach a point and then act on the page as a player does:
// real mouse clicks and touches on the canvas, where the driver says a button is.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { serve } from "../../scripts/web-serve.mjs";

export const kRepo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const kChromium = process.env.CURBSIDE_CHROMIUM ?? "/usr/bin/chromium";
/// Seconds a reply may take: SwiftShader draws the city on the CPU, slowly under load.
const kReplyTimeoutMs = Number(process.env.CURBSIDE_WEB_TIMEOUT_S ?? 240) * 1000;

/// The web build's folder: build/web, or CURBSIDE_WEB_BUILD.
export function webBuildDir() {
  const dir = path.resolve(process.env.CURBSIDE_WEB_BUILD ?? path.join(kRepo, "build/web"));
  for (const file of ["index.html", "curbside.js", "curbside.wasm", "curbside.data"]) {
    if (!existsSync(path.join(dir, file))) {
      throw new Error(`no web build: ${path.join(dir, file)} is missing (scripts/web-build.sh)`);
    }
  }
  return dir;
}

/// Serves the web build at / and a scratch folder of automation scripts at /test-scripts/.
export async function startGameServer() {
  const scriptsDir = await mkdtemp(path.join(os.tmpdir(), "curbside-web-scripts-"));
  const { server, url } = await serve({
    mounts: [
      { prefix: "/", dir: webBuildDir() },
      { prefix: "/test-scripts/", dir: scriptsDir },
    ],
    port: Number(process.env.CURBSIDE_WEB_PORT ?? 0),
  });
  return {
    url,
    scriptsDir,
    async close() {
      await new Promise((done) => server.close(done));
      await rm(scriptsDir, { recursive: true, force: true });
    },
  };
}

/// Headless Chromium drawing WebGL2 with SwiftShader, on the CPU, as on a machine without a GPU.
export function launchBrowser() {
  return chromium.launch({
    executablePath: kChromium,
    args: [
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
}

/// An automation script built line by line; add() returns the index of the command's reply
/// (every command gets exactly one reply line, in order).
export class GameScript {
  constructor(name) {
    this.name = name;
    this.lines = [];
    this.commands = 0;
  }

  add(...lines) {
    let index = -1;
    for (const line of lines) {
      this.lines.push(line);
      if (line.trim() !== "" && !line.trim().startsWith("#")) index = this.commands++;
    }
    return index;
  }

  text() {
    return this.lines.join("\n") + "\n";
  }
}

/// One reply line, read: the JSON value of "ok VALUE" (true for a bare "ok"); an "error:" reply
/// throws, naming the command it answered.
export function parseReply(line, command) {
  if (line === "ok") return true;
  if (line.startsWith("ok ")) return JSON.parse(line.slice(3));
  throw new Error(`${command}: ${line}`);
}

/// The page of the game running one script, in a browser context of its own (so with its own
/// saves) unless one is given.
export class GamePage {
  /// options: seed, quality (passed to the page), context (share one: the same saves), or for a
  /// context of its own viewport, touch, and any more of playwright's context options in device.
  static async open(browser, server, script, options = {}) {
    const { context, seed = 1, quality, viewport, touch, device } = options;
    // Without a script the page starts the game for a player.
    if (script) await writeFile(path.join(server.scriptsDir, `${script.name}.txt`), script.text());
    const ownContext =
      context ??
      (await browser.newContext({
        viewport: viewport ?? { width: 1280, height: 720 },
        hasTouch: touch ?? false,
        ...device,
      }));
    const query = new URLSearchParams({ seed: String(seed) });
    if (script) query.set("script", `test-scripts/${script.name}.txt`);
    if (quality) query.set("quality", quality);
    const url = `${server.url}index.html?${query}`;
    const game = new GamePage(await ownContext.newPage(), script, url);
    game.ownsContext = !context;
    // When each reply arrived, in the page's own clock (the benchmark's frame rate).
    await game.page.addInitScript(() => {
      window.curbsideReplyTimes = [];
      setInterval(() => {
        const count = window.curbsideReplies?.length ?? 0;
        const times = window.curbsideReplyTimes;
        while (times.length < count) times.push(performance.now());
      }, 2);
    });
    await game.page.goto(game.url);
    return game;
  }

  constructor(page, script, url) {
    this.page = page;
    this.script = script;
    this.url = url;
    this.log = [];
    page.on("console", (message) => this.log.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => this.log.push(`page error: ${error.message}`));
    page.on("crash", () => this.log.push("page crashed"));
  }

  get context() {
    return this.page.context();
  }

  async close() {
    if (this.ownsContext) await this.context.close();
    else await this.page.close();
  }

  /// Loads the page again in the same context (the same saves), with the same script.
  async reload() {
    this.log.push("-- reload");
    await this.page.reload();
  }

  replies() {
    return this.page.evaluate(() => Array.from(window.curbsideReplies ?? []));
  }

  commandOf(index) {
    const lines = this.script?.lines ?? [];
    const commands = lines.filter((l) => l.trim() !== "" && !l.trim().startsWith("#"));
    return commands[index];
  }

  /// Waits for the reply to command `index` and returns its value (see parseReply).
  async reply(index, timeoutMs = kReplyTimeoutMs) {
    try {
      await this.page.waitForFunction((n) => (window.curbsideReplies?.length ?? 0) > n, index, {
        timeout: timeoutMs,
        polling: 50,
      });
    } catch {
      throw new Error(`no reply to "${this.commandOf(index)}" in ${timeoutMs / 1000} s`);
    }
    const line = await this.page.evaluate((n) => window.curbsideReplies[n], index);
    return parseReply(line, this.commandOf(index));
  }

  /// When the reply to command `index` arrived (performance.now() of the page, ms), once it has.
  async replyTime(index) {
    await this.reply(index);
    await this.page.waitForFunction((n) => window.curbsideReplyTimes.length > n, index);
    return this.page.evaluate((n) => window.curbsideReplyTimes[n], index);
  }

  async waitDone(timeoutMs = kReplyTimeoutMs) {
    await this.page.waitForFunction(() => window.curbsideScriptDone === true, null, {
      timeout: timeoutMs,
      polling: 50,
    });
  }

  times() {
    return this.page.evaluate(() => window.curbsideTimes ?? null);
  }

  /// What a failing test prints: the replies so far and the end of the page's console.
  async diagnosis() {
    const replies = await this.replies().catch(() => []);
    const answered = replies.map((r, i) => `  ${this.commandOf(i)}  ->  ${r}`).join("\n");
    const pageLines = this.log.slice(-40).join("\n  ");
    return `replies:\n${answered}\npage console (last lines):\n  ${pageLines}`;
  }

  /// The game's canvas on the page, in CSS pixels.
  canvasBox() {
    return this.page.evaluate(() => {
      const canvas = document.querySelector("canvas#canvas") ?? document.querySelector("canvas");
      if (!canvas) return null;
      const box = canvas.getBoundingClientRect();
      return { x: box.left, y: box.top, width: box.width, height: box.height };
    });
  }

  /// The page point at the centre of an interface rectangle the driver gave (`rect OBJ`), on a
  /// screen of the driver's `screensize`.
  async pointOf(rect, screen) {
    const box = await this.canvasBox();
    if (!box) throw new Error("the page has no canvas");
    const [x, y, width, height] = rect;
    return {
      x: box.x + ((x + width / 2) * box.width) / screen[0],
      y: box.y + ((y + height / 2) * box.height) / screen[1],
    };
  }

  /// A mouse click where a player would click the button: down, a short hold, up.
  async click(rect, screen) {
    const at = await this.pointOf(rect, screen);
    await this.page.mouse.click(at.x, at.y, { delay: 80 });
    return at;
  }

  /// A finger put down on the element, through Chromium's own touch input; returns the function
  /// that lifts it.
  async touch(rect, screen) {
    const at = await this.pointOf(rect, screen);
    const cdp = await this.context.newCDPSession(this.page);
    const point = { x: at.x, y: at.y, id: 1, radiusX: 8, radiusY: 8, force: 1 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    return async () => {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await cdp.detach();
    };
  }

  screenshot(file) {
    // A frame of a phone-sized screen at three device pixels a point takes SwiftShader a while.
    return this.page.screenshot({ ...(file ? { path: file } : {}), timeout: 120000 });
  }
}

/// Adds the lines that make a player's click on OBJ possible to the script: wait until a press
/// would reach it, then ask where it is. The page runs a running command (`until`, `wait`) one
/// frame an animation frame, taking input and drawing between them, so the test clicks there
/// while the command after these lines waits for what the click does. Returns the index of the
/// `rect` reply.
export function addClickPoint(script, object, maxSeconds = 60) {
  script.add(`until ${maxSeconds} clickable ${object} true`);
  return script.add(`rect ${object}`);
}
