// Screenshots of the web build in headless Chromium, for a person to look at: the menu, a
// running level with its touch controls, and a phone's screen held upright and sideways.
//
//   node tests/web/screenshots.mjs [DIR]      (default build/web-screenshots)
import { mkdir } from "node:fs/promises";
import path from "node:path";

import {
  GamePage,
  GameScript,
  kRepo,
  launchBrowser,
  startGameServer,
} from "./harness.mjs";

const out = path.resolve(process.argv[2] ?? path.join(kRepo, "build/web-screenshots"));
const phone = { isMobile: true, deviceScaleFactor: 3 };

// The menu once the consent and the first-visit help are answered.
function menuScript() {
  const script = new GameScript("shot-menu");
  script.add("ads fill sdk off", "ads fill fallback off", "start");
  script.add("until 30 clickable Accept_button true", "click Accept_button");
  script.add("until 30 clickable OnBoardOk_button true", "click OnBoardOk_button");
  script.add("until 30 active Play true");
  const ready = script.add("wait 1");
  script.add("wait 60");  // the page draws on while the screenshot is taken
  return { script, ready };
}

// The first level a few seconds into the fare, the bot at the wheel.
function levelScript(name) {
  const script = new GameScript(name);
  script.add("ads fill sdk off", "ads fill fallback off", "setkey OnBoardMs 1", "load MainScene");
  script.add("until 30 clickable LvlInfoOk_button true", "press startok", "autopilot on");
  const ready = script.add("wait 4");
  script.add("wait 60");  // the page draws on while the screenshot is taken
  return { script, ready };
}

const desktop = { width: 1280, height: 720 };
const views = [
  { file: "menu-1280x720.png", ...menuScript(), viewport: desktop },
  { file: "level-touch-1280x720.png", ...levelScript("shot-level"), viewport: desktop, touch: true },
  {
    file: "phone-portrait-390x844.png",
    ...levelScript("shot-portrait"),
    viewport: { width: 390, height: 844 },
    touch: true,
    device: phone,
  },
  {
    file: "phone-landscape-844x390.png",
    ...levelScript("shot-landscape"),
    viewport: { width: 844, height: 390 },
    touch: true,
    device: phone,
  },
];

await mkdir(out, { recursive: true });
const server = await startGameServer();
const browser = await launchBrowser();
let failed = false;
try {
  for (const view of views) {
    const game = await GamePage.open(browser, server, view.script, view);
    try {
      await game.reply(view.ready);
      await game.screenshot(path.join(out, view.file));
      console.log(`${path.join(out, view.file)}`);
    } catch (error) {
      failed = true;
      console.error(`${view.file}: ${error.message}\n${await game.diagnosis()}`);
    } finally {
      await game.close();
    }
  }
} finally {
  await browser.close();
  await server.close();
}
process.exitCode = failed ? 1 : 0;
