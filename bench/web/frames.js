// Frame step times of the browser game on its busiest screens beside an empty
// SDL page's, in the same headless Chromium, and the first load's figures.
//   node frames.js BUILD-WEB-FOLDER
'use strict';
const { chromium } = require('playwright-core');
const { Tab, serve, PHONE } = require('../../tests/web/play.test.js');

function figures(times) {
  const sorted = times.slice().sort((a, b) => a - b);
  const at = q => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return 'median ' + at(0.5).toFixed(2) + ' ms, p99 ' + at(0.99).toFixed(2) + ' ms over ' + sorted.length + ' frames';
}

async function main() {
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
  const context = await browser.newContext(PHONE);
  const empty = await context.newPage();
  await empty.goto(base + 'empty-page.html');
  await empty.waitForTimeout(6000);
  console.log('empty SDL page: ' + figures(await empty.evaluate(() => window.wildmend.frameTimes())));
  await empty.close();

  const started = Date.now();
  const tab = await Tab.open(context, base + 'wildmend.html?autoplay');
  const first = await tab.page.evaluate(() => window.wildmend.firstFrameAt);
  console.log('first title frame ' + first.toFixed(0) + ' ms after navigation (' + (Date.now() - started) + ' ms in all)');
  const seconds = Number(process.env.WILDMEND_WEB_SECONDS || 120);
  const seen = {};
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await tab.page.waitForTimeout(5000);
    const state = await tab.state();
    const times = await tab.page.evaluate(() => window.wildmend.frameTimes());
    if (state) (seen[state] = seen[state] || []).push(...times.slice(-250));
  }
  for (const [state, times] of Object.entries(seen)) console.log(state + ': ' + figures(times));
  const heap = await tab.page.evaluate(() => window.wildmend.heapBytes());
  console.log('wasm heap after ' + seconds + ' s of automatic play: ' + (heap / 1048576).toFixed(1) + ' MB');
  console.log('errors: ' + (tab.errors.length ? tab.errors.slice(0, 3).join(' | ') : 'none'));
  await browser.close();
  server.close();
}

main().catch(e => { console.error(e); process.exit(1); });
