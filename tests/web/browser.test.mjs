// The web build in headless Chromium, played as a player plays it: real clicks and touches on
// the canvas where the driver says the buttons are, saves kept by the browser across a reload,
// and what the canvas shows read off Chromium's own screenshots.
//
//   node --test tests/web/   (scripts/web-test.sh installs what it needs and builds first)
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  GamePage,
  GameScript,
  addClickPoint,
  kRepo,
  launchBrowser,
  startGameServer,
} from "./harness.mjs";
import { colourFigures } from "./png.mjs";

const kOutput = path.join(kRepo, "build/web-tests");
const kLong = { timeout: 20 * 60 * 1000 };

let server;
let browser;

before(async () => {
  server = await startGameServer();
  browser = await launchBrowser();
  await mkdir(kOutput, { recursive: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Runs body(game) on a page of its own; on failure adds what the page said and a screenshot.
async function withGame(script, options, body) {
  const game = await GamePage.open(browser, server, script, options);
  try {
    await body(game);
  } catch (error) {
    await game.screenshot(path.join(kOutput, `${script.name}-failed.png`)).catch(() => {});
    error.message += `\n${await game.diagnosis()}`;
    throw error;
  } finally {
    await game.close();
  }
}

// Where two `pos` replies are apart, in metres.
function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

test("the page loads, fills the window, starts at the splash, times its first frame", kLong, async () => {
  const script = new GameScript("page-loads");
  script.add("start");
  const scene = script.add("scene");
  const size = script.add("screensize");
  script.add("until 10 scene \"MainMenu\"");
  await withGame(script, {}, async (game) => {
    assert.equal(await game.reply(scene), "Splash");
    assert.deepEqual(await game.reply(size), [1280, 720]);
    await game.waitDone();
    const box = await game.canvasBox();
    assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 1280, 720]);
    const times = await game.times();
    assert.ok(times.firstFrame > 0, `first frame at ${times.firstFrame} ms`);
    assert.ok(times.scenes.MainMenu > times.firstFrame, JSON.stringify(times));
    assert.equal(await game.page.evaluate(() => self.crossOriginIsolated), true);
  });
});

// A phone held sideways at three device pixels a point: the canvas is drawn denser than its
// CSS size, as far as 1280 × 720 pixels' worth (not the 2532 × 1170 the screen has, nine times
// the work); the fullscreen button keeps to the bottom-left corner, clear of the top banner.
test("on a phone the canvas is sharp but no larger than 1280 x 720 pixels' worth", kLong, async () => {
  const script = new GameScript("phone-canvas");
  script.add("start");
  const size = script.add("screensize");
  const phone = { isMobile: true, deviceScaleFactor: 3 };
  await withGame(script, { viewport: { width: 844, height: 390 }, touch: true, device: phone }, async (game) => {
    assert.deepEqual(await game.reply(size), [844, 390]);
    const page = await game.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const button = document.getElementById("fullscreen").getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, button: [button.left, button.bottom] };
    });
    assert.ok(page.width * page.height <= 1280 * 720, `a canvas of ${page.width}x${page.height}`);
    assert.ok(page.width > 844 * 1.5, `a canvas of ${page.width}x${page.height}`);
    assert.ok(Math.abs(page.width / page.height - 844 / 390) < 0.01, "the screen's shape");
    assert.ok(page.button[0] < 20 && page.button[1] > 390 - 20, `the button at ${page.button}`);
  });
});

test("a player's clicks lead from the splash through the consent and the menu into a level", kLong, async () => {
  const script = new GameScript("clicks-into-a-level");
  // No ads cover the way: the interstitials have their own tests in the desktop suite.
  script.add("ads fill sdk off", "ads fill fallback off", "start");
  const screen = script.add("screensize");
  const steps = [
    ["Accept_button", "until 30 enabled maincanvas Canvas true"],
    ["OnBoardOk_button", "until 30 active Play true"],
    ["Play", 'until 30 scene "inapppurchase"'],
    ["OnBoardOk_button", "until 30 active OnBoard_PopUp false"],
    ["LevelMode_button", "until 30 clickable play true"],
    ["play", 'until 30 scene "crazylevelscene"'],
    ["OnBoardOk_button", "until 30 clickable Level1 true"],
    ["Level1", 'until 60 scene "MainScene"'],
    ["Skip", "until 30 clickable LvlInfoOk_button true"],
    ["LvlInfoOk_button", "until 30 active LvlInfo_PopUp false"],
  ].map(([object, outcome]) => ({
    object,
    rect: addClickPoint(script, object),
    outcome: script.add(outcome),
  }));
  const consent = script.add("key PrivacyPolicy");
  const level = script.add("probe GameManager.level");
  const clockAtStart = script.add("probe GameManager.timeleft");
  script.add("wait 2");
  const later = script.add("probe GameManager.timeleft");
  await withGame(script, {}, async (game) => {
    const size = await game.reply(screen);
    for (const step of steps) {
      const rect = await game.reply(step.rect);
      await game.click(rect, size);
      assert.equal(await game.reply(step.outcome), true, `after clicking ${step.object}`);
    }
    assert.equal(await game.reply(consent), 1);
    assert.equal(await game.reply(level), 0);
    // The card's OK started the fare's clock.
    assert.ok((await game.reply(later)) < (await game.reply(clockAtStart)) - 1.5);
  });
});

// At "high" the city draws straight to the canvas; at "low" at a quarter of its pixels, then
// scaled up over it, which WebGL must do as the desktop does.
for (const quality of ["high", "low"]) {
  test(`the first drawn level frame at "${quality}" is a real picture, taken while the script waits`, kLong, async () => {
    const script = new GameScript(`first-level-frame-${quality}`);
    script.add("load MainScene");
    const drawn = script.add("frames 1");
    const scene = script.add("scene");
    // The page draws and answers between the frames of a running command: the screenshot is
    // taken, and read, before this wait has ended.
    const waited = script.add("wait 30");
    await withGame(script, { quality }, async (game) => {
      await game.reply(drawn);
      assert.equal(await game.reply(scene), "MainScene");
      const shot = await game.screenshot(path.join(kOutput, `first-level-frame-${quality}.png`));
      assert.equal((await game.replies()).length, waited, "the wait is still running");
      const figures = colourFigures(shot);
      assert.equal(`${figures.width}x${figures.height}`, "1280x720");
      assert.ok(figures.darkShare < 0.5, `${Math.round(figures.darkShare * 100)} % of it is black`);
      // The desktop build's first level frame holds some 1600 colours, no one of them on more
      // than a third of the screen: the lit city behind the help.
      assert.ok(figures.colours > 500, `only ${figures.colours} colours`);
      const commonest = Math.round(figures.commonestShare * 100);
      assert.ok(figures.commonestShare < 0.6, `one colour covers ${commonest} % of it`);
    });
  });
}

test("a saved key survives a reload of the page", kLong, async () => {
  const script = new GameScript("save-survives-reload");
  const first = script.add("key WebReloadCheck");
  script.add("setkey WebReloadCheck 4242");
  // The game goes on half a second after the change, a frame an animation frame (so that the
  // browser's own work, the write to IndexedDB, runs meanwhile), then the page is reloaded.
  script.add("wait 0.5");
  const written = script.add("key WebReloadCheck");
  await withGame(script, {}, async (game) => {
    assert.equal(await game.reply(first), null, "a fresh browser holds no save");
    assert.equal(await game.reply(written), 4242);
    await game.waitDone();
    await game.reload();
    assert.equal(await game.reply(first), 4242, "the key read back after the reload");
  });
});

test("a finger on the accelerator drives the car", kLong, async () => {
  const script = new GameScript("touch-drives");
  script.add("ads fill sdk off", "ads fill fallback off", "setkey OnBoardMs 1", "load MainScene");
  script.add("until 30 clickable LvlInfoOk_button true", "press startok", "frames 2");
  const screen = script.add("screensize");
  const start = script.add("pos @Car");
  script.add("wait 1");
  const idle = script.add("pos @Car");
  const pedal = script.add("rect Accelerator");
  // The finger goes down while this runs: the page takes touches between its frames.
  const moving = script.add("until 60 probe Car.speed > 3");
  const driven = script.add("pos @Car");
  await withGame(script, { touch: true }, async (game) => {
    const size = await game.reply(screen);
    const from = await game.reply(start);
    assert.ok(distance(from, await game.reply(idle)) < 0.05, "the car stands still untouched");
    const lift = await game.touch(await game.reply(pedal), size);
    try {
      assert.equal(await game.reply(moving), true);
    } finally {
      await lift();
    }
    await game.screenshot(path.join(kOutput, "touch-drives.png"));
    const to = await game.reply(driven);
    assert.ok(distance(from, to) > 1, `the car moved ${distance(from, to).toFixed(2)} m`);
  });
});
