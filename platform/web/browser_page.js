// The page's side of the game, run before it starts (linked in as Emscripten's --pre-js):
// the save folder on IndexedDB, the query's arguments and automation script, the replies and
// timings a test reads, links, the back action, tilt and the first touch that lets sound play.
'use strict';

var curbsidePage = (function () {
  var query = new URLSearchParams(window.location.search);
  var scripted = query.has('script');
  window.curbsideReplies = [];
  window.curbsideScriptDone = false;
  window.curbsideTimes = { firstFrame: null, scenes: {} };

  // The game's arguments: the save folder, then what the query asks for.
  var args = Module['arguments'] || (Module['arguments'] = []);
  args.push('--data-dir', '/save');
  [['seed', '--seed'], ['clock', '--clock'], ['scene', '--scene']].forEach(function (pair) {
    if (query.has(pair[0])) args.push(pair[1], query.get(pair[0]));
  });
  // On a phone or a tablet (a finger is the pointer) the game is the phone game it was made
  // as: the back action acts where Android's back key does.
  var phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  args.push('--platform', query.get('platform') || (phone ? 'android' : 'linux'));
  if (query.has('strict')) args.push('--strict');

  // Every reply line of the driver (standard output) is kept for a test and shown.
  Module['print'] = function (line) {
    if (scripted) window.curbsideReplies.push(line);
    console.log(line);
  };
  // The game's own error lines ("curbside: cannot create an OpenGL context…") end its start:
  // the page shows them rather than a page that stays blank.
  Module['printErr'] = function (line) {
    console.warn(line);
    if (line.indexOf('curbside: ') === 0) showNotice(line.slice('curbside: '.length));
  };
  function showNotice(text) {
    var notice = document.getElementById('ended') || document.createElement('div');
    notice.id = 'ended';
    notice.textContent = text;
    document.body.appendChild(notice);
    return notice;
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    if (query.has('quality')) ENV['CURBSIDE_QUALITY'] = query.get('quality');
    // The save store's folder lives in IndexedDB: read back before the game starts.
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    FS.chmod('/save', 448);  // 0700: the player's own, as on a desktop
    addRunDependency('curbside-save');
    oneTabAtATime(function () {
      FS.syncfs(true, function (error) {
        if (error) console.warn('curbside: the saved game could not be read back: ' + error);
        removeRunDependency('curbside-save');
      });
    });
    if (scripted) {
      addRunDependency('curbside-script');
      fetch(new URL(query.get('script'), window.location.href))
        .then(function (response) {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.text();
        })
        .then(function (text) {
          FS.writeFile('/script.txt', text);
          args.push('--script', '/script.txt');
        })
        .catch(function (error) {
          console.error('curbside: cannot fetch the script: ' + error);
          window.curbsideReplies.push('error: cannot fetch the script ' + query.get('script'));
          window.curbsideScriptDone = true;
        })
        .finally(function () { removeRunDependency('curbside-script'); });
    }
  }]);

  // One tab at a time: each tab has its own copy of the save folder and writes all of it back,
  // so two tabs would mix their files (the store would find the save damaged) or one would put
  // back what the other had replaced. A second tab waits, saying why, and reads the save only
  // once the first one has closed.
  function oneTabAtATime(start) {
    if (!navigator.locks) return start();
    var held = function () {
      start();
      return new Promise(function () {});  // held as long as the page lives
    };
    navigator.locks.request('curbside-save', { ifAvailable: true }, function (lock) {
      if (lock) return held();
      var notice = showNotice('Curbside is open in another tab. Close it to play here.');
      navigator.locks.request('curbside-save', function () {
        notice.remove();
        return held();
      });
    });
  }

  // Writes the save folder through to IndexedDB; a write asked for while one is on its way
  // follows it, so the last save always lands.
  var persisting = false, persistAgain = false;
  Module['curbsidePersist'] = function () {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('curbside: the save could not be written to IndexedDB: ' + error);
      persisting = false;
      if (persistAgain) { persistAgain = false; Module['curbsidePersist'](); }
    });
  };

  Module['curbsideNoteFirstFrame'] = function () {
    window.curbsideTimes.firstFrame = performance.now();
  };
  Module['curbsideNoteScene'] = function (name) {
    if (!(name in window.curbsideTimes.scenes)) window.curbsideTimes.scenes[name] = performance.now();
  };
  // A script's end leaves the game running for the player; the game quitting (its Exit, or a
  // refused consent) leaves a page that says so.
  Module['curbsideFinished'] = function (status) {
    window.curbsideExitStatus = status;
    window.curbsideScriptDone = true;
  };
  Module['curbsideQuit'] = function () {
    showNotice('Curbside has closed. Reload the page to play again.');
  };

  Module['curbsideOpenLink'] = function (url) {
    var store = /^market:\/\/details\?id=(.+)$/.exec(url);
    if (store) {
      window.open('https://play.google.com/store/apps/details?id=' + store[1], '_blank', 'noopener');
    } else if (/^https?:/.test(url)) {
      window.open(url, '_blank', 'noopener');
    } else if (/^mailto:/.test(url)) {
      window.location.href = url;  // the mail program opens; the page stays
    } else {
      console.warn('curbside: no way to open ' + url);
    }
  };

  // The browser's back action is the game's back key: the page keeps one entry of its own in
  // the history, so going back stays on the page and is counted.
  var backs = 0;
  history.pushState({ curbside: true }, '');
  window.addEventListener('popstate', function () {
    backs += 1;
    history.pushState({ curbside: true }, '');
  });
  Module['curbsideTakeBack'] = function () {
    if (backs === 0) return 0;
    backs -= 1;
    return 1;
  };

  // Tilt: the acceleration along the device's long side, as a phone's accelerometer reports it
  // held in landscape with its top to the left; held the other way round, the sign turns.
  var along = NaN;
  function listenToMotion() {
    window.addEventListener('devicemotion', function (event) {
      var g = event.accelerationIncludingGravity;
      if (!g || g.y === null) return;
      var angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
      along = (angle === 270 || angle === -90) ? -g.y : g.y;
    });
  }
  Module['curbsideTilt'] = function () { return along; };

  // Browsers let a page play sound and read motion only after a touch, click or key: the game
  // runs silent until then.
  var unlocked = false;
  function firstTouch() {
    if (unlocked) return;
    unlocked = true;
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (typeof DeviceMotionEvent !== 'undefined' &&
        typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') listenToMotion();
      }).catch(function () {});
    } else {
      listenToMotion();
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    window.addEventListener(name, firstTouch, { capture: true });
  });

  // A page put away is quiet, as a phone's game in the background is (its frames stop too).
  document.addEventListener('visibilitychange', function () {
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!audio) return;
    if (document.hidden) audio.suspend();
    else if (unlocked) audio.resume();
  });

  // SDL takes every key from the page; the browser's own reload and developer tools stay the
  // browser's (registered before SDL's listener, so it never sees them).
  window.addEventListener('keydown', function (event) {
    var reload = event.key === 'F5' || ((event.ctrlKey || event.metaKey) && event.key === 'r');
    var tools = event.key === 'F12' ||
      ((event.ctrlKey || event.metaKey) && event.shiftKey && /^[ijIJ]$/.test(event.key));
    if (reload || tools) event.stopImmediatePropagation();
  }, { capture: true });

  return { query: query };
})();
