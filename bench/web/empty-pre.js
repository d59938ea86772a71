// The empty page's side of the shell: its frame times, as the game's page keeps them.
(function () {
  var times = [];
  Module.canvas = document.getElementById('canvas');
  Module.wildmendFrameTime = function (ms) { times.push(ms); if (times.length > 600) times.shift(); };
  window.wildmend = { frameTimes: function () { return times.slice(); } };
  addEventListener('load', function () { document.getElementById('loading').style.display = 'none'; });
})();
