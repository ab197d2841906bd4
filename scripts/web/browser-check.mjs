// Plays the built web game in headless Chromium, as a player would: the first frame, a tap, a
// purchase, a browser restart on the same profile with the purchase still there, a second tab
// refused, and no page error on the way. Prints the first frame's time and the frame times.
// Usage: node scripts/web/browser-check.mjs FOLDER [--screenshot FILE] [--balls N] [--seconds S]
//   --balls N    (a frame-time run instead) starts on saves with N balls and reports frame times
// Settings: ZV_CHROMIUM (default: chromium on PATH); playwright-core comes from ZV_WEB_CACHE.
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { serve } from './serve.mjs';
import { ballCount, currency, levelDataWithBalls } from './saves.mjs';

const args = process.argv.slice(2);
const folder = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const screenshot = option('--screenshot', '');
const benchBalls = Number(option('--balls', '0'));
const benchSeconds = Number(option('--seconds', '10'));
const width = 720;
const height = 1280;
const savesFolder = '/zentrovan/KVData/KVSaveLoadManager';

function findChromium() {
  if (process.env.ZV_CHROMIUM) return process.env.ZV_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set ZV_CHROMIUM)');
}

const require = createRequire(join(process.env.ZV_WEB_CACHE || '.', 'browser-check', 'package.json'));
const { chromium } = require('playwright-core');
const executablePath = findChromium();
// No GPU here: WebGL 2 on Chromium's software renderer. Nothing reaches out to the network.
const flags = ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
  return ok;
}

async function open(profile, url) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: flags, viewport: { width, height },
  });
  const errors = [];
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  const started = Date.now();
  await page.goto(url);
  return { context, page, errors, started };
}

async function waitFor(page, test, what, seconds) {
  try {
    await page.waitForFunction(test, null, { timeout: seconds * 1000, polling: 100 });
    return true;
  } catch {
    return check(false, `${what} within ${seconds} s`);
  }
}

const readSave = (page, name) =>
  page.evaluate((path) => {
    try {
      return Array.from(Module.FS.readFile(path));
    } catch {
      return null;
    }
  }, `${savesFolder}/${name}`);

async function frameTimes(page, seconds) {
  return page.evaluate(async (ms) => {
    const start = window.zentrovan.frameTimes.length;
    await new Promise((done) => setTimeout(done, ms));
    const times = window.zentrovan.frameTimes.slice(start).sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    return { frames: times.length, median: at(0.5), p95: at(0.95) };
  }, seconds * 1000);
}

async function main() {
  const server = await serve(folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'zentrovan-chromium-'));
  try {
    if (benchBalls > 0) {
      // Saves with N balls go into the profile's IndexedDB through the page, then the page reloads.
      let { context, page } = await open(profile, url);
      await waitFor(page, () => window.zentrovan && window.zentrovan.frames > 0, 'the first frame', 60);
      const bytes = levelDataWithBalls(benchBalls);
      await page.evaluate(async ([path, data]) => {
        Module.FS.writeFile(path, new Uint8Array(data));
        await new Promise((done) => Module.FS.syncfs(false, done));
      }, [`${savesFolder}/ZentrovanLevelData`, bytes]);
      await context.close();
      ({ context, page } = await open(profile, url));
      await waitFor(page, () => window.zentrovan && window.zentrovan.frames > 0, 'the first frame', 60);
      const balls = ballCount(await readSave(page, 'ZentrovanLevelData'));
      await new Promise((done) => setTimeout(done, 2000));
      const t = await frameTimes(page, benchSeconds);
      console.log(`web: ${balls} balls at ${width}x${height}: ${t.frames} frames in ${benchSeconds} s, ` +
        `median ${t.median.toFixed(2)} ms, p95 ${t.p95.toFixed(2)} ms`);
      await context.close();
      return;
    }

    let { context, page, errors } = await open(profile, url);
    if (!(await waitFor(page, () => window.zentrovan && window.zentrovan.frames > 0, 'the first frame', 60))) return;
    const first = await page.evaluate(() => window.zentrovan.firstFrame);
    check(true, `the first frame, ${first.toFixed(0)} ms after the page began loading`);

    await page.mouse.click(width / 2, height / 2);
    const framesAfterTap = await page.evaluate(() => window.zentrovan.frames);
    await waitFor(page, (n) => window.zentrovan.frames > n + 10, 'frames after a tap', 10);
    check(true, 'a tap on the field, and the game plays on');

    // The first ball costs 10: the balls earn that within seconds, then the Ball button buys.
    let coins = 0;
    for (let i = 0; i < 240 && coins < 10; i++) {
      await new Promise((done) => setTimeout(done, 250));
      coins = currency(await readSave(page, 'ZentrovanPlayerData'));
    }
    check(coins >= 10, `the balls earned the price of a ball (${coins} coins)`);
    // A new game has one ball and may not have written its level file yet.
    const level = await readSave(page, 'ZentrovanLevelData');
    const before = level ? ballCount(level) : 1;
    await page.mouse.click(124, 1175);
    let after = before;
    for (let i = 0; i < 40 && after === before; i++) {
      await new Promise((done) => setTimeout(done, 250));
      after = ballCount(await readSave(page, 'ZentrovanLevelData'));
    }
    check(after === before + 1, `the Ball button bought a ball (${before} -> ${after} balls)`);

    // A second tab on the same saves is refused with a message.
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForTimeout(1000);
    const message = await second.textContent('#status');
    check(/another tab/.test(message || ''), `a second tab is refused ("${(message || '').trim()}")`);
    await second.close();

    if (screenshot) await page.screenshot({ path: screenshot });
    const t = await frameTimes(page, 3);
    console.log(`web: ${after} balls: median frame ${t.median.toFixed(2)} ms, p95 ${t.p95.toFixed(2)} ms`);
    // Stored within a second of the change: the browser is closed 1.2 s after the purchase.
    await page.waitForTimeout(1200);
    check(errors.length === 0, `no page error${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await context.close();

    ({ context, page, errors } = await open(profile, url));
    await waitFor(page, () => window.zentrovan && window.zentrovan.frames > 0, 'the first frame after a restart', 60);
    const kept = ballCount(await readSave(page, 'ZentrovanLevelData'));
    check(kept === after, `after a browser restart the saves hold the bought ball (${kept} balls)`);
    await page.waitForTimeout(500);
    check(errors.length === 0, `no page error after the restart${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await context.close();
  } finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().then(
  () => {
    console.log(failures === 0 ? 'web: the browser check passed' : `web: ${failures} browser check(s) failed`);
    process.exit(failures === 0 ? 0 : 1);
  },
  (error) => {
    console.error(`web: the browser check stopped: ${error.stack || error}`);
    process.exit(1);
  },
);
