// The page around TESSORA: the canvas and its scaling, the keyboard and the
// buttons, the working directory kept in the browser (IndexedDB), dropped
// and downloaded files, the scripted mode's arguments and dump, the end.
// tessora.js (the program, built by Emscripten) loads after this script and
// finds its settings in Module.
'use strict';

var Module = (function () {
  var WORK_DIR = '/tessora';  // the working directory, kept in IndexedDB
  var WIDTH = 640, HEIGHT = 400;
  // The hotkeys' numbers (platform/front/hotkeys.h), filled in by the build.
  var HOTKEY = @HOTKEYS@;
  var MAX_DROPPED_BYTES = 16 * 1024 * 1024;

  var screen = document.getElementById('screen');
  var canvas = document.getElementById('tessora-canvas');
  var status = document.getElementById('status');
  var ruleFiles = document.getElementById('rule-files');
  var facts = document.getElementById('facts');

  // The picture at its own size, enlarged by a whole factor onto the
  // visible canvas, which the browser then fits to its box with linear
  // filtering: the window's scaling.
  var picture = document.createElement('canvas');
  picture.width = WIDTH;
  picture.height = HEIGHT;
  var pictureContext = picture.getContext('2d');
  var context = canvas.getContext('2d');
  var scale = 1;
  var aspectCorrection = true;

  var wake = null;        // ends the program's wait for an event
  var storing = false;    // a write of the files to IndexedDB is under way
  var storeAgain = false; // the files changed again meanwhile
  var afterStore = [];    // what waits for the files to be stored

  function say(text) { status.textContent = text; }

  // The status line says "loading" until the program's first picture,
  // then what the window's title says.
  var pictureShown = false;
  var factsText = '';
  function setTitle(title, text) {
    document.title = title;
    factsText = text;
    if (pictureShown)
      facts.textContent = text;
  }
  function firstPicture() {
    pictureShown = true;
    facts.textContent = factsText;
  }

  function drawScaled(x, y, width, height) {
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, x, y, width, height, x * scale, y * scale, width * scale, height * scale);
  }

  // The picture zoomed as shown only (the program and the PNG see it
  // whole): `level` times the layout's size, its corner `left`, `top` CSS
  // pixels from the layout's, never uncovering the layout's rectangle.
  var ZOOM_MAX = 8;
  var base = { x: 0, y: 0, width: WIDTH, height: HEIGHT };
  var zoom = { level: 1, left: 0, top: 0 };

  function placeCanvas() {
    zoom.left = Math.min(0, Math.max(base.width - base.width * zoom.level, zoom.left));
    zoom.top = Math.min(0, Math.max(base.height - base.height * zoom.level, zoom.top));
    canvas.style.left = (base.x + zoom.left) + 'px';
    canvas.style.top = (base.y + zoom.top) + 'px';
    canvas.style.width = base.width * zoom.level + 'px';
    canvas.style.height = base.height * zoom.level + 'px';
  }

  // Zoomed round a point of the screen box, which stays over the same
  // picture point as far as the picture still covers the layout's box.
  function zoomRound(steps, x, y) {
    var level = Math.min(ZOOM_MAX, Math.max(1, zoom.level + steps));
    var shareX = (x - base.x - zoom.left) / (base.width * zoom.level);
    var shareY = (y - base.y - zoom.top) / (base.height * zoom.level);
    zoom = { level: level, left: x - base.x - shareX * base.width * level,
             top: y - base.y - shareY * base.height * level };
    placeCanvas();
  }

  function layOut() {
    var out = Module._malloc(5 * 4);
    Module._web_layout(screen.clientWidth, screen.clientHeight, aspectCorrection ? 1 : 0, out);
    var layout = Module.HEAP32.subarray(out >> 2, (out >> 2) + 5);
    scale = layout[0];
    canvas.width = WIDTH * scale;
    canvas.height = HEIGHT * scale;
    base = { x: layout[1], y: layout[2], width: layout[3], height: layout[4] };
    Module._free(out);
    placeCanvas();
    drawScaled(0, 0, WIDTH, HEIGHT);
  }

  function download(name, blob) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }

  function screenshot() {
    picture.toBlob(function (blob) { download('tessora-shot.png', blob); }, 'image/png');
  }

  function fullScreen() {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else if (screen.requestFullscreen)
      screen.requestFullscreen();
  }

  // What the page does itself of a hotkey (the pace is the program side's).
  function pageHotkey(hotkey) {
    if (hotkey === HOTKEY.ASPECT_CORRECTION) {
      aspectCorrection = !aspectCorrection;
      layOut();
    } else if (hotkey === HOTKEY.FULL_SCREEN) {
      fullScreen();
    } else if (hotkey === HOTKEY.SCREENSHOT) {
      screenshot();
    } else if (hotkey === HOTKEY.ZOOM_RESET) {
      zoom = { level: 1, left: 0, top: 0 };
      placeCanvas();
    }
  }

  function wakeProgram() {
    if (wake) {
      var resume = wake;
      wake = null;
      resume();
    }
  }

  canvas.addEventListener('keydown', function (event) {
    if (event.isComposing || !Module.calledRun)
      return;
    // The program side decides what a held key's repeat does (nothing).
    // Called directly: while the program sleeps in its wait, ccall would
    // answer with a promise instead of the hotkey.
    var name = new TextEncoder().encode(event.key);
    var text = Module._malloc(name.length + 1);
    Module.HEAPU8.set(name, text);
    Module.HEAPU8[text + name.length] = 0;
    var hotkey = Module._web_key(text, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0, event.repeat ? 1 : 0);
    Module._free(text);
    if (hotkey < 0)
      return;
    event.preventDefault();
    pageHotkey(hotkey);
    wakeProgram();
  });

  // The mouse, a pen or a finger on the canvas (a finger as the left
  // button), at the picture pixel under it, for the program's mouse
  // (web_mouse). Captured while pressed, so a drag that leaves the canvas
  // still ends.
  var MOUSE_ACTION = { PRESS: 0, RELEASE: 1, MOVE: 2, WHEEL: 3 };
  var MOUSE_BUTTON = [1, 4, 2]; // the DOM's left, middle, right buttons as the PC's bits
  function toMouse(action, button, event, wheel) {
    if (!Module.calledRun)
      return;
    var box = canvas.getBoundingClientRect();
    Module._web_mouse(action, button, Math.floor((event.clientX - box.left) * WIDTH / box.width),
                      Math.floor((event.clientY - box.top) * HEIGHT / box.height), wheel);
    wakeProgram();
  }
  // The page's own gestures, which the program never sees: a drag with the
  // middle button, or the left one with Ctrl, moves the zoomed picture;
  // Ctrl+wheel zooms it.
  var panning = null; // the pointer moving the picture, and where it was
  canvas.addEventListener('pointerdown', function (event) {
    if (!MOUSE_BUTTON[event.button])
      return;
    event.preventDefault();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    if (!panning && (event.button === 1 || (event.button === 0 && event.ctrlKey))) {
      panning = { id: event.pointerId, button: event.button, x: event.clientX, y: event.clientY };
      return;
    }
    toMouse(MOUSE_ACTION.PRESS, MOUSE_BUTTON[event.button], event, 0);
  });
  canvas.addEventListener('pointermove', function (event) {
    if (panning && event.pointerId === panning.id) {
      zoom.left += event.clientX - panning.x;
      zoom.top += event.clientY - panning.y;
      panning.x = event.clientX;
      panning.y = event.clientY;
      placeCanvas();
    } else if (event.buttons & 7) {
      toMouse(MOUSE_ACTION.MOVE, 0, event, 0);
    }
  });
  ['pointerup', 'pointercancel'].forEach(function (type) {
    canvas.addEventListener(type, function (event) {
      if (panning && event.pointerId === panning.id && event.button === panning.button)
        panning = null;
      else if (MOUSE_BUTTON[event.button])
        toMouse(MOUSE_ACTION.RELEASE, MOUSE_BUTTON[event.button], event, 0);
    });
  });
  canvas.addEventListener('wheel', function (event) {
    if (event.deltaY === 0)
      return;
    event.preventDefault();
    if (event.ctrlKey) {
      var box = screen.getBoundingClientRect();
      zoomRound(event.deltaY < 0 ? 1 : -1, event.clientX - box.left, event.clientY - box.top);
      return;
    }
    toMouse(MOUSE_ACTION.WHEEL, 0, event, event.deltaY < 0 ? -1 : 1);
  }, { passive: false });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  document.querySelectorAll('button[data-hotkey]').forEach(function (button) {
    button.addEventListener('click', function () {
      if (!Module.calledRun)
        return;
      var hotkey = HOTKEY[button.dataset.hotkey];
      Module._web_button(hotkey);
      pageHotkey(hotkey);
      canvas.focus();
      wakeProgram();
    });
  });

  // The rule files, for downloading.
  function listRules() {
    var chosen = ruleFiles.value;
    ruleFiles.textContent = '';
    var names = [];
    try {
      names = FS.readdir(WORK_DIR + '/rules').filter(function (name) {
        return name[0] !== '.' && FS.isFile(FS.stat(WORK_DIR + '/rules/' + name).mode);
      });
    } catch (e) {
      // No working directory yet.
    }
    names.sort().forEach(function (name) {
      var option = document.createElement('option');
      option.textContent = name;
      ruleFiles.appendChild(option);
    });
    if (names.indexOf(chosen) >= 0)
      ruleFiles.value = chosen;
  }
  ruleFiles.addEventListener('focus', listRules);
  document.getElementById('download-rule').addEventListener('click', function () {
    var name = ruleFiles.value;
    if (name)
      download(name, new Blob([FS.readFile(WORK_DIR + '/rules/' + name)],
                              { type: 'application/octet-stream' }));
    canvas.focus();
  });

  function storeFiles() {
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    FS.syncfs(false, function (error) {
      storing = false;
      if (error)
        say('The files could not be stored in this browser: ' + error);
      if (storeAgain) {
        storeAgain = false;
        storeFiles();
        return;
      }
      listRules();
      var waiting = afterStore;
      afterStore = [];
      waiting.forEach(function (then) { then(); });
    });
  }

  function whenStored(then) {
    if (storing)
      afterStore.push(then);
    else
      then();
  }

  // A name the working directory can hold as one plain file.
  function safeName(name) {
    return name.length > 0 && name[0] !== '.' && !/[\/\\\0]/.test(name);
  }

  // Files dropped before the program has started wait for it: until then
  // neither its memory nor its directories are there.
  var started = false;
  var waitingFiles = [];

  function addFile(file) {
    if (!started) {
      waitingFiles.push(file);
      say(file.name + ' will be added once TESSORA has started.');
      return;
    }
    if (!safeName(file.name)) {
      say(file.name + ' was not added: its name cannot be a file of TESSORA\'s directories.');
      return;
    }
    if (file.size > MAX_DROPPED_BYTES) {
      say(file.name + ' was not added: it is larger than 16 MiB.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var data = Module._malloc(Math.max(bytes.length, 1));
      Module.HEAPU8.set(bytes, data);
      var directory = Module._web_dropped_file_is_rule(data, bytes.length) ? 'rules' : 'patterns';
      Module._free(data);
      FS.writeFile(WORK_DIR + '/' + directory + '/' + file.name, bytes);
      storeFiles();
      say(file.name + ' was added to ' + directory + '/.');
    });
  }

  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    Array.prototype.forEach.call(event.dataTransfer.files, addFile);
  });

  // The box changes with the window, full screen, and the dump below it.
  new ResizeObserver(function () { if (Module.calledRun) layOut(); }).observe(screen);

  document.getElementById('restart').addEventListener('click', function () {
    // Without the query: a scripted start does not run again.
    location.href = location.pathname;
  });

  // The scripted mode: keys=TOKENS (the query's "+" are the spaces between
  // them) and dump=text or dump=frame.
  var query = new URLSearchParams(location.search);
  var args = ['--dir', WORK_DIR];
  // As --name=value, so that no value is taken for an option of its own.
  if (query.has('keys'))
    args.push('--keys=' + query.get('keys'));
  if (query.has('dump'))
    args.push('--dump=' + query.get('dump'));

  return {
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    preRun: [function () {
      FS.mkdir(WORK_DIR);
      FS.mount(IDBFS, {}, WORK_DIR);
      Module.addRunDependency('tessora-files');
      FS.syncfs(true, function (error) {
        if (error)
          say('The files stored in this browser could not be read: ' + error);
        Module.removeRunDependency('tessora-files');
      });
    }],
    onRuntimeInitialized: function () {
      layOut();
      canvas.focus();
      started = true;
      waitingFiles.splice(0).forEach(addFile);
    },
    postRun: [listRules],
    tessoraPage: {
      show: function (heap, rgba, x, y, width, height) {
        if (!pictureShown)
          firstPicture();
        var image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, WIDTH * HEIGHT * 4),
                                  WIDTH, HEIGHT);
        pictureContext.putImageData(image, 0, 0, x, y, width, height);
        drawScaled(x, y, width, height);
      },
      waitForEvent: function (timeout, wakeUp) {
        var timer = setTimeout(wakeProgram, timeout);
        wake = function () {
          clearTimeout(timer);
          wakeUp();
        };
      },
      writeDump: function (text) {
        whenStored(function () { document.getElementById('tessora-dump').textContent = text; });
      },
      storeFiles: storeFiles,
      title: setTitle,
      // For the page's other scripts.
      workDir: WORK_DIR,
      say: say,
      addFile: addFile,
      whenStored: whenStored,
      download: download,
      ended: function () {
        whenStored(function () {
          document.getElementById('ended').hidden = false;
          document.getElementById('restart').focus();
        });
      },
    },
  };
})();
