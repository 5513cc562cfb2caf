// Figures of the web build (build/web, or CURBSIDE_WEB_BUILD) in Debian's headless Chromium,
// drawn by SwiftShader on the CPU cores this process may use (scripts/bench.sh pins it):
//  - what a player downloads: the wasm, the data and the script, raw and gzip-compressed;
//  - a player's start: from the page's load to the first drawn frame and to the menu;
//  - the frame rate of a running level at 1280×720, beside the desktop build's (a real window
//    under Xvfb, llvmpipe) playing the same script on the same cores.
// Both frame rates come from the same automation script, whose frames all last 1/60 s of game
// time and are all drawn: frames counted over the wall time they took. The browser draws at most
// one a display refresh (60 a second); the desktop's script frames are not held to one.
//
//   node bench/web_figures.mjs   (the desktop game: build/release/curbside, or CURBSIDE_DESKTOP)
import { spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, readdir, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";

import {
  GamePage,
  GameScript,
  kRepo,
  launchBrowser,
  startGameServer,
  webBuildDir,
} from "../tests/web/harness.mjs";

const kLoadRuns = 3;
const kChunkSeconds = 5;
const kChunks = 3;
const kQuality = process.env.CURBSIDE_QUALITY ?? "high";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

function cpus() {
  const allowed = readFileSync("/proc/self/status", "utf8").match(/^Cpus_allowed_list:\s*(.*)$/m);
  return `${os.availableParallelism()} cores (${allowed ? allowed[1] : "?"})`;
}

async function downloadSizes() {
  const dir = webBuildDir();
  console.log("download (gzip -6, as a server would send it):");
  let raw = 0;
  let packed = 0;
  const files = (await readdir(dir)).filter((f) => /\.(wasm|data|js|html)$/.test(f)).sort();
  for (const file of files) {
    const bytes = readFileSync(path.join(dir, file));
    const gz = gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`  ${file.padEnd(24)} ${kib(bytes.length).padStart(10)}  gzip ${kib(gz).padStart(9)}`);
  }
  console.log(`  ${"all".padEnd(24)} ${kib(raw).padStart(10)}  gzip ${kib(packed).padStart(9)}`);
  return { raw, packed };
}

// A player's start, no script: each run in a fresh browser context (nothing cached, no save,
// so the splash and then the consent over the menu, as on a first visit).
async function startTimes(browser, server) {
  const firstFrame = [];
  const menu = [];
  for (let run = 0; run < kLoadRuns; ++run) {
    const game = await GamePage.open(browser, server, null, { quality: kQuality });
    try {
      await game.page.waitForFunction(() => window.curbsideTimes?.scenes?.MainMenu > 0, null, {
        timeout: 120000,
        polling: 20,
      });
      const times = await game.times();
      firstFrame.push(times.firstFrame);
      menu.push(times.scenes.MainMenu);
    } finally {
      await game.close();
    }
  }
  const list = (values) => values.map((v) => v.toFixed(0)).join(", ");
  const line = (values) => `median ${median(values).toFixed(0)} ms (${list(values)})`;
  console.log(`page load to the first drawn frame: ${line(firstFrame)}`);
  console.log(`page load to the menu (after the splash's 5 s): ${line(menu)}`);
  return { firstFrame: median(firstFrame), menu: median(menu) };
}

// The running level: the first level past its card, the bot driving; the marks are the replies
// after which each chunk of frames starts and ends. The page runs a `frames N` one frame an
// animation frame, drawing and showing each, as for a player.
function levelScript() {
  const script = new GameScript("web-figures-level");
  script.add("ads fill sdk off", "ads fill fallback off", "setkey OnBoardMs 1", "load MainScene");
  script.add("until 30 clickable LvlInfoOk_button true", "press startok", "autopilot on", "wait 2");
  const marks = [script.add("frames 1")];
  for (let chunk = 0; chunk < kChunks; ++chunk) {
    marks.push(script.add(`frames ${kChunkSeconds * 60}`));
  }
  return { script, marks };
}

function rates(times) {
  const frames = kChunkSeconds * 60;
  return times.slice(1).map((t, i) => (frames * 1000) / (t - times[i]));
}

async function webFrameRate(browser, server) {
  const { script, marks } = levelScript();
  const game = await GamePage.open(browser, server, script, { quality: kQuality });
  try {
    const times = [];
    for (const mark of marks) times.push(await game.replyTime(mark));
    return rates(times);
  } catch (error) {
    error.message += `\n${await game.diagnosis()}`;
    throw error;
  } finally {
    await game.close();
  }
}

// The desktop game plays the same script in a real window on a virtual display; each reply
// line is timed as it arrives (the driver flushes every reply at once).
async function desktopFrameRate() {
  const binary = process.env.CURBSIDE_DESKTOP ?? path.join(kRepo, "build/release/curbside");
  if (!existsSync(binary)) return null;
  const scratch = await mkdtemp(path.join(os.tmpdir(), "curbside-web-figures-"));
  try {
    const { script, marks } = levelScript();
    const file = path.join(scratch, "level.txt");
    await writeFile(file, script.text());
    const game = [binary, "--script", file, "--data-dir", scratch, "--seed", "1"];
    const child = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", ...game], {
      env: { ...process.env, SDL_AUDIODRIVER: "dummy", CURBSIDE_QUALITY: kQuality },
      stdio: ["ignore", "pipe", "pipe"],
    });
    const times = [];
    const lines = [];
    let pending = "";
    child.stdout.on("data", (chunk) => {
      const now = performance.now();
      pending += chunk;
      for (let end = pending.indexOf("\n"); end >= 0; end = pending.indexOf("\n")) {
        lines.push(pending.slice(0, end));
        times.push(now);
        pending = pending.slice(end + 1);
      }
    });
    let errors = "";
    child.stderr.on("data", (chunk) => (errors = (errors + chunk).slice(-4000)));
    const status = await new Promise((done) => child.on("close", done));
    const bad = lines.findIndex((line) => !line.startsWith("ok"));
    if (status !== 0 || bad >= 0 || lines.length <= marks.at(-1)) {
      const replies = lines.slice(-5).join(" | ");
      throw new Error(`the desktop game's run failed (status ${status}, last replies ${replies})\n${errors}`);
    }
    return rates(marks.map((mark) => times[mark]));
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
}

function describe(values) {
  const each = values.map((v) => v.toFixed(1)).join(", ");
  return `median ${median(values).toFixed(1)} fps (${each}; ${kChunkSeconds * 60} frames each)`;
}

const threads = process.env.LP_NUM_THREADS ?? "unset";
console.log(`web build: ${webBuildDir()}, on ${cpus()}, LP_NUM_THREADS=${threads}`);
await downloadSizes();
const server = await startGameServer();
const browser = await launchBrowser();
try {
  console.log(`browser: ${browser.version()}, quality ${kQuality}, viewport 1280x720`);
  await startTimes(browser, server);
  const web = await webFrameRate(browser, server);
  console.log(`running level, headless Chromium (SwiftShader): ${describe(web)}`);
} finally {
  await browser.close();
  await server.close();
}
const desktop = await desktopFrameRate();
console.log(
  desktop
    ? `running level, desktop window under Xvfb (llvmpipe): ${describe(desktop)}`
    : "running level, desktop: no build/release/curbside to compare with",
);
