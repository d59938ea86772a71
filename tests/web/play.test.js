// The browser build played by touch in headless Chromium: every touch is a
// DevTools touch event at an element's page position, read from the page's
// automation interface (window.wildmend), never a call into the game.
//   node play.test.js BUILD-WEB-FOLDER
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const folder = process.argv[2];
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// The page's clocks run this many times faster than real time, so that the
// drives and room timers of a rescue pass in seconds. The origin is fixed for
// the whole run so that times saved before a reload stay in step.
const TIME_SCALE = Number(process.env.WILDMEND_WEB_TIME_SCALE || 4);
function speedUpClocks({ scale, origin }) {
  const perf = performance.now.bind(performance), date = Date.now;
  performance.now = () => perf() * scale;
  Date.now = () => origin + (date() - origin) * scale;
}
// A phone's page size; drawn at its pixel ratio 3 only for screenshots, since
// software drawing of three times as many pixels a side slows every frame.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: process.env.WILDMEND_WEB_SHOTS ? 3 : 1,
                isMobile: true, hasTouch: true };

function serve() {
  const server = http.createServer((req, res) => {
    const file = path.join(folder, path.normalize(decodeURIComponent(req.url.split('?')[0])));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

class Failure extends Error {}
function check(ok, what) { if (!ok) throw new Failure(what); }

// One tab of the game, with its own touch pointer and error log.
class Tab {
  static async open(context, url, { ready = true } = {}) {
    const tab = new Tab();
    tab.page = await context.newPage();
    tab.errors = [];
    tab.page.on('pageerror', e => tab.errors.push('page error: ' + e.message));
    tab.page.on('console', m => { if (m.type() === 'error') tab.errors.push('console error: ' + m.text()); });
    tab.cdp = await context.newCDPSession(tab.page);
    await tab.page.goto(url);
    if (ready) await tab.ready();
    return tab;
  }
  async ready() {
    await this.page.waitForFunction(() => window.wildmend && window.wildmend.firstFrameAt !== undefined, null,
                                    { timeout: 30000 });
  }
  // Once the last commit has reached the browser's storage, as a player's reload would.
  async reload() {
    await this.page.waitForFunction(() => !window.wildmend.saving, null, { timeout: 10000 });
    console.log('  write-back took ' + (await this.page.evaluate(() => window.wildmend.lastWriteBackMs)).toFixed(0) + ' ms');
    await this.page.reload();
    await this.ready();
  }
  frame(count = 1) {
    return this.page.evaluate(n => new Promise(done => {
      const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }
  dump(section) { return this.page.evaluate(s => { const d = wildmend.dump(); return s ? d && d[s] : d; }, section); }
  locate(name) { return this.page.evaluate(n => wildmend.locate(n), name); }
  async shown(name) { return (await this.locate(name)) !== null; }
  // Waits up to `seconds` of game time.
  async until(test, seconds, what) {
    const started = Date.now();
    const end = started + seconds * 1000 / TIME_SCALE;
    for (;;) {
      if (await test()) {
        if (Date.now() - started > 5000) console.log('  ' + what + ': ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
        return;
      }
      if (Date.now() > end) throw new Failure('timed out waiting for ' + what);
      await this.frame(3);
    }
  }
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent',
                         { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i })) });
  }
  // The page point of a name, once it is on the screen (it may be moving into view).
  async at(nameOrPoint) {
    if (typeof nameOrPoint !== 'string') return nameOrPoint;
    let point = null;
    for (let tries = 0; tries < 60 && !(point = await this.locate(nameOrPoint)); ++tries) await this.frame(2);
    check(point, 'no element or object named ' + nameOrPoint);
    // A finger lands on what stands still: a marker gliding with the map's view
    // on arrival would move out from under a tap.
    for (let tries = 0; tries < 60; ++tries) {
      await this.frame(2);
      const now = await this.locate(nameOrPoint);
      if (!now) break;
      const still = Math.abs(now.x - point.x) < 0.5 && Math.abs(now.y - point.y) < 0.5;
      point = now;
      if (still) break;
    }
    return point;
  }
  async tap(name) {
    const p = await this.at(name);
    await this.touch('touchStart', [p]);
    await this.frame(2);
    await this.touch('touchEnd', []);
    await this.frame(2);
  }
  // Fingers from `from` to `to` (arrays of points), moved on each of `frames` frames.
  async move(from, to, frames) {
    await this.touch('touchStart', from);
    await this.frame(2);
    for (let i = 1; i <= frames; ++i) {
      const t = i / frames;
      await this.touch('touchMove', from.map((p, k) => ({ x: p.x + (to[k].x - p.x) * t, y: p.y + (to[k].y - p.y) * t })));
      await this.frame();
    }
    await this.frame(2);
    await this.touch('touchEnd', []);
    await this.frame(2);
  }
  async drag(from, to, frames = 12) { await this.move([await this.at(from)], [await this.at(to)], frames); }
  async press(button, seconds, what) {
    await this.until(() => this.shown(button), seconds, what);
    await this.frame(30);
    await this.tap(button);
  }
  async state() { const g = await this.dump('game'); return g && g.changingTo === null ? g.state : null; }
  async show(state) { await this.until(async () => (await this.state()) === state, 20, 'the ' + state + ' screen'); }
  async animal(id = 0) { return (await this.dump('animals'))[id]; }
  async status(id = 0) { const a = await this.animal(id); return a ? a.Status : ''; }
  async marker(id = 0) { return ((await this.dump('map')).markers || []).find(m => m.animal === id) || null; }
  // What a reload must keep.
  async kept() {
    const map = await this.dump('map');
    return { statuses: (await this.dump('animals')).map(a => a.Status).join(' '),
             gold: (await this.dump('resources')).Gold,
             arrival: map.vehicle && map.vehicle.arrivalTime };
  }
  // Reloads and checks that the animals' statuses, the gold and the vehicle's
  // arrival are as they were; a status may only have moved on if a timer
  // (the drive) ended meanwhile.
  async reloadKeeps(what) {
    await this.page.waitForFunction(() => !window.wildmend.saving, null, { timeout: 10000 });
    const before = await this.kept();
    await this.reload();
    const after = await this.kept();
    const shown = JSON.stringify(before) + ', not ' + JSON.stringify(after);
    check(after.gold === before.gold && after.arrival === before.arrival, what + ' keeps ' + shown);
    if (after.statuses !== before.statuses) {
      const arrived = await this.page.evaluate(t => Date.now() >= Date.parse(t), before.arrival);
      check(arrived, what + ' keeps the statuses ' + shown);
    }
  }
  async shot(file) { if (process.env.WILDMEND_WEB_SHOTS) await this.page.screenshot({ path: path.join(process.env.WILDMEND_WEB_SHOTS, file) }); }
}

// The level: the swap whose clear takes most of what the goals still want,
// then most tiles (cells under a blocker stay put).
function bestSwap(level) {
  const grid = {};
  for (const cell of level.cells) grid[cell.row + ',' + cell.col] = cell.blocker ? null : cell;
  const kind = (g, r, c) => { const x = g[r + ',' + c]; return x ? x.kind : null; };
  const wanted = new Set(level.goals.filter(g => g.type === 'Collect' && g.remaining > 0).map(g => g.kind));
  let best = null, bestScore = 0;
  for (const cell of level.cells) {
    for (const [dr, dc] of [[0, 1], [1, 0]]) {
      const a = grid[cell.row + ',' + cell.col], b = grid[(cell.row + dr) + ',' + (cell.col + dc)];
      if (!a || !b || a.kind === b.kind) continue;
      const g = Object.assign({}, grid);
      g[a.row + ',' + a.col] = b; g[b.row + ',' + b.col] = a;
      let score = 0;
      for (const [r, c] of [[a.row, a.col], [b.row, b.col]]) {
        const k = kind(g, r, c);
        if (!k || k === 'None') continue;
        let h = 1, v = 1;
        for (let x = c - 1; kind(g, r, x) === k; --x) ++h;
        for (let x = c + 1; kind(g, r, x) === k; ++x) ++h;
        for (let y = r - 1; kind(g, y, c) === k; --y) ++v;
        for (let y = r + 1; kind(g, y, c) === k; ++y) ++v;
        score += ((h >= 3 ? h : 0) + (v >= 3 ? v : 0)) * (wanted.has(k) ? 10 : 1);
      }
      if (score > bestScore) { best = { a: a.name, b: b.name }; bestScore = score; }
    }
  }
  return best;
}

const ITEMS = ['Bandage', 'Scissors', 'Stethoscope', 'Pills', 'Injection', 'Clipboard', 'Thermometer', 'Medicine',
               'XRay', 'HeartMonitor', 'DripFeeder'];

async function playLevel(tab) {
  trace('level');
  for (let move = 0; move < 60; ++move) {
    await tab.until(async () => (await tab.dump('level')).animating === false, 10, 'the board settling');
    const level = await tab.dump('level');
    if (level.result !== 'Playing') return level.result;
    // The touch that puts the level's tip away plays nothing.
    if (level.tipShown) { await tab.tap('Tip'); await tab.frame(3); continue; }
    const swap = bestSwap(level);
    check(swap, 'no swap on the board');
    await tab.drag(swap.a, swap.b, 8);
    await tab.frame(3);
  }
  throw new Failure('the level did not end in 60 moves');
}

// Opens closed boxes and merges pairs: a pair a goal still wants, else the highest below the top goal.
async function playTreatment(tab) {
  trace('treatment');
  for (let step = 0; step < 400; ++step) {
    const merge = await tab.dump('merge');
    check(merge, 'not on the merge screen');
    if (merge.treatment.result !== 'playing') return merge.treatment.result;
    if (await tab.shown('GoalsPopupStart')) { await tab.tap('GoalsPopupStart'); await tab.frame(30); continue; }
    if (await tab.shown('NewItemWindow')) { await tab.tap('NewItemWindow'); await tab.frame(18); continue; }
    const wanted = [];
    let top = 0;
    for (const goal of merge.treatment.goals) {
      const level = ITEMS.indexOf(goal.item);
      top = Math.max(top, level);
      if (goal.remaining > 0) wanted.push(level);
    }
    const closed = merge.cells.find(c => c.state === 'closed');
    trace('treatment: ' + merge.cells.map(c => c.state[0] + c.level).join(' ') + ' goals ' + JSON.stringify(merge.treatment.goals));
    if (closed) { await tab.tap(closed.brick); await tab.frame(18); continue; }
    const open = [];
    for (const c of merge.cells) if (c.state === 'open' && c.level >= 0) (open[c.level] = open[c.level] || []).push(c.brick);
    let pick = -1, pickScore = -1;
    for (let level = 0; level < top; ++level) {
      if (!open[level] || open[level].length < 2) continue;
      const score = wanted.includes(level + 1) ? 100 + level : level;
      if (score > pickScore) { pick = level; pickScore = score; }
    }
    if (pick < 0) { await tab.frame(30); continue; }
    await tab.drag(open[pick][0], open[pick][1], 10);
    await tab.frame(36);
  }
  throw new Failure('the treatment did not end');
}

function trace(what) { if (process.env.WILDMEND_WEB_TRACE) console.log('  [' + new Date().toISOString().slice(11, 19) + '] ' + what); }

async function dropCard(tab, room, status) {
  trace('card to ' + room);
  await tab.until(() => tab.shown('Animal_0'), 5, 'the card');
  await tab.drag('Animal_0', room, 15);
  await tab.until(async () => (await tab.status()) === status, 3, status);
}

async function nextDrop(tab, room) {
  trace('waiting for ' + room);
  await tab.until(async () => (await tab.dump('rescueCentre')).nextDrop === room, 30, room);
}

async function openMap(tab) {
  await tab.show('MainMenu');
  await tab.tap('PlayButton');
  await tab.show('Map');
}

// The first rescue from a fresh profile, with reloads mid-drive and after the
// level, the back button on a popup, and a second tab on the way.
async function firstRescue(context, url) {
  const tab = await Tab.open(context, url);
  await tab.shot('title.png');
  await openMap(tab);
  const start = await tab.dump('resources');
  await tab.until(async () => (await tab.marker()) !== null, 10, 'the first marker');
  const animal = await tab.animal();
  await tab.shot('map.png');

  await tab.tap('AnimalMarker0');
  await tab.until(async () => (await tab.status()) === 'WaitingRescue', 3, 'the vehicle sent');

  // A second tab waits and says why; the first plays on.
  const second = await Tab.open(context, url, { ready: false });
  await second.page.waitForFunction(() => window.wildmend && window.wildmend.refused, null, { timeout: 10000 });
  const notice = await second.page.textContent('#notice');
  check(/open in another tab/.test(notice), 'the second tab says the game is open in another tab: ' + notice);
  check(!(await second.page.evaluate(() => window.wildmend.firstFrameAt)), 'the second tab does not start the game');
  await second.shot('second-tab.png');
  await second.page.close();

  // Mid-drive, a reload keeps the job and its arrival time.
  await tab.reloadKeeps('a reload mid-drive');
  await openMap(tab);

  await tab.until(async () => ((await tab.marker()) || {}).state === 'ReadyForRescue', 90, 'the vehicle at the animal');
  // The back button closes the rescue popup and nothing more.
  await tab.tap('AnimalMarker0');
  await tab.until(() => tab.shown('RescueButton'), 3, 'the rescue popup');
  await tab.frame(30);
  await tab.shot('rescue-popup.png');
  await tab.page.goBack();
  await tab.until(async () => !(await tab.shown('RescueButton')), 3, 'the popup closed by the back button');
  check((await tab.state()) === 'Map', 'the back button left the map open');

  await tab.tap('AnimalMarker0');
  await tab.press('RescueButton', 3, 'the rescue popup');
  await tab.show('Match3Game');
  await tab.shot('level.png');
  check((await playLevel(tab)) === 'Won', 'the level is won');
  await tab.press('WinToMapButton', 5, 'the win popup');
  await tab.show('Map');
  check(['InRescueVehicle', 'InReception'].includes(await tab.status()), 'the animal rides to the centre');

  // After the level, a reload keeps the animal in the vehicle and the gold.
  await tab.reloadKeeps('a reload after the level');
  await openMap(tab);

  await tab.until(async () => (await tab.status()) === 'InReception', 90, 'the drive to the centre');
  await tab.until(() => tab.shown('RescueCentreButton'), 5, 'the centre marker');
  await tab.tap('RescueCentreButton');
  await tab.show('RescueClinic');
  await tab.shot('rescue-centre.png');
  await dropCard(tab, 'ExaminationRoom', 'InExamination');
  await nextDrop(tab, 'Surgery');
  await dropCard(tab, 'TreatmentRoom', 'InExamination');
  await tab.show('MergeGame');
  await tab.frame(30);
  await tab.shot('merge.png');
  check((await playTreatment(tab)) === 'won', 'the treatment is won');
  await tab.press('WinToRescueCentreButton', 5, 'the treatment win popup');
  await tab.show('RescueClinic');
  await nextDrop(tab, 'Recovery');
  await dropCard(tab, 'RecoveryRoom', 'InRecovery');
  await nextDrop(tab, 'RescueVehicleRC');
  await tab.until(() => tab.shown('VehicleBay'), 30, 'the truck in the bay');
  await dropCard(tab, 'VehicleBay', 'ReturningToNature');
  await tab.show('Map');
  await tab.until(async () => ((await tab.marker()) || {}).state === 'ReadyForRescue', 90, 'the drive home');
  await tab.tap('AnimalMarker0');
  await tab.until(() => tab.shown('CollectButton'), 3, 'the rewards popup');
  await tab.frame(30);
  await tab.shot('rewards.png');
  const beforeCollect = await tab.dump('resources');
  await tab.tap('CollectButton');
  await tab.until(async () => (await tab.status()) === 'Completed', 5, 'the rewards collected');
  const end = await tab.dump('resources');
  check(end.Gold === beforeCollect.Gold + animal.Reward1.Quantity && end.Gold > start.Gold,
        'the gold is paid: ' + beforeCollect.Gold + ' + ' + animal.Reward1.Quantity + ' -> ' + end.Gold);
  check(end.Water === beforeCollect.Water + animal.Reward2.Quantity, 'the water is paid');

  // Kept across a reload too.
  await tab.reloadKeeps('a reload after the rescue');
  return tab;
}

// A pinch and a two-finger drag move the map's camera.
async function mapCamera(tab) {
  await openMap(tab);
  await tab.frame(30);
  const camera = async () => JSON.stringify((await tab.dump('map')).camera);
  const box = { x: 195, y: 500 };
  const before = await camera();
  await tab.move([{ x: box.x - 40, y: box.y }, { x: box.x + 40, y: box.y }],
                 [{ x: box.x - 120, y: box.y }, { x: box.x + 120, y: box.y }], 15);
  await tab.frame(20);
  const pinched = await camera();
  check(pinched !== before, 'a pinch moves the camera: ' + before);
  await tab.move([{ x: 150, y: 400 }, { x: 240, y: 400 }], [{ x: 150, y: 600 }, { x: 240, y: 600 }], 15);
  await tab.frame(20);
  check((await camera()) !== pinched, 'a two-finger drag moves the camera: ' + pinched);
}

// What adding the page to a home screen reads: the manifest it links, and
// icons that decode as PNGs of the sizes they claim.
async function homeScreen(tab) {
  const found = await tab.page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    if (!link) return { error: 'no manifest link' };
    const response = await fetch(link.href);
    let manifest;
    try { manifest = JSON.parse(await response.text()); } catch (e) { return { error: 'the manifest: ' + e.message }; }
    const picture = async (href, base) => {
      const got = await fetch(new URL(href, base));
      const bytes = new Uint8Array(await got.clone().arrayBuffer());
      const png = got.ok && [137, 80, 78, 71, 13, 10, 26, 10].every((b, i) => bytes[i] === b);
      const bitmap = png ? await createImageBitmap(await got.blob()) : null;
      return bitmap ? bitmap.width + 'x' + bitmap.height : 'not a PNG';
    };
    const icons = [];
    for (const icon of manifest.icons || []) icons.push({ ...icon, found: await picture(icon.src, link.href) });
    const touch = document.querySelector('link[rel=apple-touch-icon]');
    const meta = name => (document.querySelector('meta[name=' + name + ']') || {}).content;
    return { manifest, icons, touchIcon: touch ? await picture(touch.href, location.href) : 'none',
             standalone: meta('apple-mobile-web-app-capable'), theme: meta('theme-color') };
  });
  check(!found.error, found.error);
  const m = found.manifest;
  check(m.name === 'Wildmend' && m.short_name && m.start_url, 'names and start: ' + JSON.stringify(m));
  check(m.display === 'fullscreen' && m.orientation === 'portrait', 'full screen in portrait: ' + m.display + ' ' + m.orientation);
  check(/^#[0-9A-F]{6}$/i.test(m.background_color) && m.theme_color === found.theme,
        'colours, and the page\'s theme colour the same: ' + m.background_color + ' ' + m.theme_color + ' ' + found.theme);
  for (const icon of found.icons) check(icon.found === icon.sizes && icon.type === 'image/png', 'icon ' + JSON.stringify(icon));
  const sizes = found.icons.map(i => i.sizes + ' ' + (i.purpose || 'any'));
  for (const want of ['192x192 any', '512x512 any', '512x512 maskable']) check(sizes.includes(want), 'no ' + want + ' icon: ' + sizes);
  check(found.touchIcon === '180x180' && found.standalone === 'yes', 'iOS: ' + found.touchIcon + ' ' + found.standalone);
  // The start address is the page itself.
  check(new URL(m.start_url, tab.page.url()).pathname === new URL(tab.page.url()).pathname, 'start_url ' + m.start_url);
}

// Seeded random taps and drags over every screen the touches reach.
async function randomTouches(tab, count, seed) {
  let x = seed >>> 0;
  const random = () => ((x = (x * 1664525 + 1013904223) >>> 0) / 4294967296);
  const point = () => ({ x: 5 + random() * 380, y: 5 + random() * 834 });
  for (let i = 0; i < count; ++i) {
    const from = point();
    await tab.touch('touchStart', [from]);
    if (random() < 0.3) {
      const to = point();
      await tab.touch('touchMove', [{ x: (from.x + to.x) / 2, y: (from.y + to.y) / 2 }]);
      await tab.frame();
      await tab.touch('touchMove', [to]);
    }
    await tab.frame();
    await tab.touch('touchEnd', []);
    if (i % 4 === 3) await tab.frame();
  }
}

async function main() {
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/wildmend.html';
  const browser = await chromium.launch({ executablePath: process.env.WILDMEND_CHROMIUM || '/usr/bin/chromium',
                                          headless: true, args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'] });
  const failures = [];
  const run = async (name, body) => {
    const started = Date.now();
    try {
      await body();
      console.log('ok   ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
    } catch (e) {
      failures.push(name);
      console.log('FAIL ' + name + ': ' + (e instanceof Failure ? e.message : e.stack));
    }
  };
  const context = await browser.newContext(PHONE);
  await context.addInitScript(speedUpClocks, { scale: TIME_SCALE, origin: Date.now() });
  let tab = null;
  await run('first rescue by touch, kept across reloads, back button, second tab', async () => {
    tab = await firstRescue(context, url);
  });
  if (tab) {
    await run('a home-screen manifest with its icons', () => homeScreen(tab));
    await run('pinch and two-finger drag move the map camera', () => mapCamera(tab));
    await run('random touches over every screen', () => randomTouches(tab, Number(process.env.WILDMEND_WEB_TOUCHES || 600), 7));
    await run('no page error and no console error line', async () => {
      check(tab.errors.length === 0, tab.errors.slice(0, 5).join('\n'));
    });
  }
  await browser.close();
  server.close();
  if (failures.length) { console.log(failures.length + ' failed'); process.exit(1); }
}

if (require.main === module) main().catch(e => { console.error(e); process.exit(1); });
module.exports = { Tab, check, Failure, bestSwap, serve, PHONE };
