// The page's side of the browser build, run before the game's own script:
// the loading bar, the save folder in the browser's storage, one tab at a
// time, the back button, sound after the first touch and the automation
// interface (window.wildmend).
(function () {
  'use strict';
  var SAVE = '/save';
  var canvas = document.getElementById('canvas');
  var notice = document.getElementById('notice');
  var noticeTimer = 0;

  // The page's own lines in the first of the browser's languages that has
  // them (the tables' "page" sections, packed beside this script), else in
  // English. Once the game runs they follow the language it speaks.
  var pageTexts = typeof wildmendPageTexts !== 'undefined' ? wildmendPageTexts : {};
  var browserLanguage = (function () {
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (var i = 0; i < wanted.length; i++) {
      var code = String(wanted[i] || '').split(/[-_]/)[0].toLowerCase();
      if (pageTexts[code]) return code;
    }
    return 'en';
  })();
  function speaking() {
    var code;
    try {
      var state = window.wildmend && window.wildmend.firstFrameAt !== undefined && window.wildmend.dump();
      code = state && state.game && state.game.language;
    } catch (e) { /* the game cannot answer: the browser's language */ }
    return pageTexts[code] ? code : browserLanguage;
  }
  function line(key, arg) {
    var texts = pageTexts[speaking()] || {};
    var text = texts[key] || (pageTexts.en || {})[key] || '';
    return arg === undefined ? text : text.replace('{0}', arg);
  }
  document.documentElement.lang = browserLanguage;

  // One line over the game; it goes after a while, play goes on under it.
  function say(text, seconds) {
    notice.textContent = text;
    notice.style.display = 'block';
    clearTimeout(noticeTimer);
    if (seconds) noticeTimer = setTimeout(function () { notice.style.display = 'none'; }, seconds * 1000);
  }

  Module.canvas = canvas;
  Module.arguments = ['--data-dir', SAVE];
  // ?autoplay: the automatic player plays, by touches (for measuring long runs).
  if (new URLSearchParams(location.search).has('autoplay')) Module.arguments.push('--autoplay');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { (/error|abort|exception/i.test(text) ? console.error : console.warn)(text); };

  // The data file reports "(loaded/total)"; the bar shows that share.
  var fill = document.getElementById('fill');
  var label = document.getElementById('label');
  label.textContent = line('loading');
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      var share = Number(m[1]) / Number(m[2]);
      fill.style.width = Math.round(share * 100) + '%';
      label.textContent = line('loadingShare', Math.round(share * 100));
    }
  };
  // How long each frame's step took (ms), the last few hundred.
  var frameTimes = [];
  Module.wildmendFrameTime = function (ms) {
    frameTimes.push(ms);
    if (frameTimes.length > 600) frameTimes.shift();
  };
  Module.wildmendFirstFrame = function () {
    window.wildmend.firstFrameAt = performance.now();
    document.getElementById('loading').style.display = 'none';
  };

  // Progress lives in IndexedDB: read before the game starts, written back
  // after every commit of the store and when the page goes away.
  var storageReady = false, syncing = false, again = false, failing = false;
  function writeBack() {
    if (!storageReady || window.wildmend.refused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    window.wildmend.saving = true;
    var started = performance.now();
    FS.syncfs(false, function (err) {
      syncing = false;
      window.wildmend.saving = again;
      window.wildmend.lastWriteBackMs = performance.now() - started;
      if (err) {
        if (!failing) say(line('cannotSave'));
        failing = true;
      } else if (failing) {
        failing = false;
        notice.style.display = 'none';
      }
      window.wildmend.writeBacks++;
      if (again) { again = false; writeBack(); }
    });
  }
  Module.wildmendWriteBack = writeBack;
  document.addEventListener('visibilitychange', function () { if (document.hidden) writeBack(); });
  window.addEventListener('pagehide', writeBack);

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // A second tab would write over the first one's save: it waits instead.
    if (navigator.locks) {
      addRunDependency('wildmend-tab');
      navigator.locks.request('wildmend-save', { ifAvailable: true }, function (lock) {
        if (!lock) {
          window.wildmend.refused = true;
          document.getElementById('loading').style.display = 'none';
          say(line('otherTab'));
          return undefined;
        }
        removeRunDependency('wildmend-tab');
        return new Promise(function () {}); // held for the life of the page
      });
    }
    FS.mkdir(SAVE);
    FS.mount(IDBFS, {}, SAVE);
    addRunDependency('wildmend-save');
    FS.syncfs(true, function (err) {
      if (err) say(line('cannotRead'), 10);
      storageReady = true;
      removeRunDependency('wildmend-save');
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function (kept) {
        return kept || navigator.storage.persist();
      }).then(function (kept) {
        window.wildmend.persisted = kept;
      }, function () {});
    }
  });

  // The browser's back button or gesture is the game's back key: an entry of
  // our own stays on the history to catch it.
  history.pushState({ wildmend: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ wildmend: true }, '');
    if (Module._wildmend_back) Module._wildmend_back();
  });

  // Browsers keep sound shut until the first touch or key.
  function unlockSound() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ctx && ctx.state !== 'running') ctx.resume();
      }
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, { capture: true, passive: true });
  });

  // No scrolling, zooming or text selection by touch.
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  // Points of the game's drawing buffer to page pixels.
  function toPage(x, y) {
    var box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height };
  }
  window.wildmend = {
    refused: false,
    persisted: undefined,
    writeBacks: 0,
    // A copy to the browser's storage is under way (a commit is not kept until it ends).
    saving: false,
    lastWriteBackMs: undefined,
    firstFrameAt: undefined,
    // The automation dump, as the headless scripts' "dump" writes it.
    dump: function () {
      if (!Module._wildmend_dump) return null;
      return JSON.parse(UTF8ToString(Module._wildmend_dump()));
    },
    // The page point of a named element or object (null when there is none).
    locate: function (name) {
      if (!Module._wildmend_locate) return null;
      var text = Module.ccall('wildmend_locate', 'string', ['string'], [name]);
      if (!text) return null;
      var xy = text.split(' ').map(Number);
      return toPage(xy[0], xy[1]);
    },
    toPage: toPage,
    heapBytes: function () { return HEAP8.length; },
    frameTimes: function () { return frameTimes.slice(); },
    writeBack: writeBack
  };
})();
