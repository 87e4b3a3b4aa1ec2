// What goes into and out of the page besides dropped files: files opened
// with the file chooser, text pasted (a rule or a pattern), and share links
// that carry the program's rule and starting pattern in the URL's fragment,
// as #rule=TEXT&rle=TEXT (or demo=NAME for a demo pattern too large for a
// link). Loaded after tessora_page.js, whose Module it
// extends, and before the program.
'use strict';

(function () {
  var page = Module.tessoraPage;
  var canvas = document.getElementById('tessora-canvas');
  // Longer links are refused unread: a browser's own limit is about 2 MB.
  var MAX_LINK_CHARS = 1024 * 1024;
  var MAX_NAME_CHARS = 12; // as Save Rule takes
  // A link this long or longer is cut by some sites and mail programs.
  var SHORT_LINK_CHARS = 2000;
  var SHARED_RULE = 'rules/SHARED';
  var SHARED_PATTERN = 'patterns/SHARED.rle';

  // --- Opening files ---------------------------------------------------------

  var chooser = document.getElementById('file-chooser');
  document.getElementById('open-files').addEventListener('click', function () { chooser.click(); });
  chooser.addEventListener('change', function () {
    Array.prototype.forEach.call(chooser.files, page.addFile);
    chooser.value = '';
    canvas.focus();
  });

  // --- Pasting text ----------------------------------------------------------

  var pasteForm = document.getElementById('paste-form');
  var pasteWhat = document.getElementById('paste-what');
  var pasteName = document.getElementById('paste-name');
  var pasted = '';

  function utf8(text) { return new TextEncoder().encode(text); }

  // Calls the program's side with these bytes (its functions are called
  // directly: the program may be waiting, where ccall would answer later).
  function withBytes(bytes, call) {
    var data = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, data);
    var answer = call(data, bytes.length);
    Module._free(data);
    return answer;
  }

  // Whether the program would take these bytes as a rule file, by the test
  // a dropped file goes through.
  function isRule(bytes) {
    return withBytes(bytes, function (data, size) { return Module._web_dropped_file_is_rule(data, size) !== 0; });
  }

  // A name a file can have: no "/" or "\", not hidden, not empty.
  function plainName(text, fallback) {
    var name = text.replace(/[\/\\\0-\x1f]/g, '').replace(/^[.\s]+/, '').trim();
    return name || fallback;
  }

  // The name a pasted pattern is offered under: its own (RLE "#N",
  // plaintext "!Name:") where it has one, with the ending of its format
  // (a plaintext pattern without "!" lines is read as one only by that
  // ending).
  function patternName(text) {
    var lines = text.split(/\r?\n/);
    var first = lines[0] || '';
    var named = /^#N\s*(.*)$/m.exec(text) || /^!Name:\s*(.*)$/m.exec(text);
    var base = plainName(named ? named[1] : '', 'PASTED');
    if (/^\s*x\s*=\s*\d+\s*,\s*y\s*=/m.test(text) && !/^[^#\n]*\*/m.test(text))
      return base + '.rle';
    if (/^#Life 1\.06/.test(first))
      return base + '.lif';
    if (first[0] === '!' || (!/\*/.test(text) && lines.every(function (line) { return /^[.O\s]*$/.test(line); })))
      return base + '.cells';
    return base + '.LIF';
  }

  // A pasted rule is offered under its own text, without the slash.
  function ruleName(text) {
    return plainName(text.trim().split(/\s/)[0], 'PASTED').slice(0, MAX_NAME_CHARS);
  }

  function startPaste(text) {
    if (!Module.calledRun)
      return;
    if (!text) {
      page.say('There was no text to paste.');
      return;
    }
    pasted = text;
    var rule = isRule(utf8(text));
    pasteWhat.textContent = rule ? 'Add the pasted rule to rules/ as' : 'Add the pasted pattern to patterns/ as';
    pasteName.value = rule ? ruleName(text) : patternName(text);
    pasteForm.hidden = false;
    pasteName.focus();
    pasteName.select();
  }

  function endPaste() {
    pasteForm.hidden = true;
    pasted = '';
    canvas.focus();
  }

  pasteForm.addEventListener('submit', function (event) {
    event.preventDefault();
    // The dropped files' way in: the same test of rule or pattern, the same
    // checks of the name and the size.
    page.addFile(new File([pasted], pasteName.value));
    endPaste();
  });
  document.getElementById('paste-cancel').addEventListener('click', endPaste);

  // Ctrl+V anywhere but in the picture (which gives it to the program) and
  // in the page's own fields.
  document.addEventListener('paste', function (event) {
    if (event.target instanceof HTMLInputElement)
      return;
    event.preventDefault();
    startPaste(event.clipboardData.getData('text/plain'));
  });
  document.getElementById('paste-text').addEventListener('click', function () {
    if (!navigator.clipboard || !navigator.clipboard.readText) {
      page.say('This browser does not let the page read the clipboard: press Ctrl+V outside the picture.');
      return;
    }
    navigator.clipboard.readText().then(startPaste, function () {
      page.say('The browser did not let the page read the clipboard: press Ctrl+V outside the picture.');
    });
  });

  // --- Share links -----------------------------------------------------------

  var shareLink = document.getElementById('share-link');

  function linkOfProgram() {
    var page = location.origin + location.pathname;
    var parts = [];
    var rule = Module.UTF8ToString(Module._web_share_rule());
    if (rule)
      parts.push('rule=' + encodeURIComponent(rule));
    var rle = Module.UTF8ToString(Module._web_share_pattern());
    var pattern = rle ? 'rle=' + encodeURIComponent(rle) : '';
    // A demo pattern that would make the link long (the soup) is named.
    var demo = Module.UTF8ToString(Module._web_share_demo());
    if (demo && (page + '#' + parts.concat(pattern).join('&')).length >= SHORT_LINK_CHARS)
      pattern = 'demo=' + encodeURIComponent(demo);
    if (pattern)
      parts.push(pattern);
    return { link: page + (parts.length ? '#' + parts.join('&') : ''), rule: rule !== '', pattern: rle !== '' };
  }

  document.getElementById('copy-link').addEventListener('click', function () {
    if (!Module.calledRun)
      return;
    var made = linkOfProgram();
    shareLink.value = made.link;
    shareLink.hidden = false;
    var holds = (made.rule ? 'the rule' : 'no rule (it holds gene codes no rule text gives)') +
                (made.pattern ? ' and the starting pattern' : '');
    var told = 'The link holds ' + holds + ', in ' + made.link.length + ' characters';
    var copied = function () { page.say(told + '; it was copied.'); };
    var shown = function () { page.say(told + '; copy it from the field.'); };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(made.link).then(copied, shown);
    else
      shown();
    shareLink.select();
  });

  // What a link's fragment asks for: {rule, rle, demo} (any may be
  // missing), or a refusal saying why.
  function readFragment(fragment) {
    if (fragment.length > MAX_LINK_CHARS)
      return { refusal: 'it is longer than 1 MiB' };
    var asked = {};
    var parts = fragment.split('&');
    for (var i = 0; i < parts.length; ++i) {
      var at = parts[i].indexOf('=');
      var key = at < 0 ? parts[i] : parts[i].slice(0, at);
      if (key !== 'rule' && key !== 'rle' && key !== 'demo')
        return { refusal: 'it has a part "' + key.slice(0, 40).replace(/[\0-\x1f]/g, '?') + '" (only rule=, rle= and demo=)' };
      if (key in asked)
        return { refusal: 'it has two ' + key + '= parts' };
      try {
        asked[key] = decodeURIComponent(parts[i].slice(at + 1));
      } catch (e) {
        return { refusal: 'its ' + key + '= part is not percent-encoded UTF-8' };
      }
    }
    if ('rle' in asked && 'demo' in asked)
      return { refusal: 'it has both rle= and demo=' };
    return asked;
  }

  // Why these bytes cannot be the shared rule, or ''.
  function ruleProblem(bytes) {
    return withBytes(bytes, function (data, size) { return Module.UTF8ToString(Module._web_share_rule_problem(data, size)); });
  }

  // Why this pattern text cannot be the shared one, or ''.
  function patternProblem(bytes) {
    if (isRule(bytes))
      return 'it is a rule';
    var check = page.workDir + '/patterns/.shared-check';
    FS.writeFile(check, bytes);
    var problem = withBytes(utf8(check + '\0'), function (data) {
      return Module.UTF8ToString(Module._web_share_rle_problem(data));
    });
    FS.unlink(check);
    return problem;
  }

  // Adds what the URL's fragment carries to the working directory, every
  // part checked before any is written.
  function openLink() {
    var fragment = location.hash.slice(1);
    if (!fragment)
      return;
    var asked = readFragment(fragment);
    var refuse = function (why) { page.say('This link was not used: ' + why + '.'); };
    if (asked.refusal)
      return refuse(asked.refusal);
    var rule = 'rule' in asked ? utf8(asked.rule) : null;
    var rle = 'rle' in asked ? utf8(asked.rle) : null;
    if ('demo' in asked) {
      var demo = withBytes(utf8(asked.demo + '\0'), function (data) {
        return Module.UTF8ToString(Module._web_share_demo_rle(data));
      });
      if (!demo)
        return refuse('its demo= part names no demo pattern');
      rle = utf8(demo);
    }
    var problem;
    if (rule && (problem = ruleProblem(rule)))
      return refuse('its rule: ' + problem);
    ['rules', 'patterns'].forEach(function (sub) {
      var dir = page.workDir + '/' + sub;
      if (!FS.analyzePath(dir).exists)
        FS.mkdir(dir);
    });
    if (rle && (problem = patternProblem(rle)))
      return refuse('its pattern: ' + problem);
    var added = [];
    if (rule) {
      FS.writeFile(page.workDir + '/' + SHARED_RULE, rule);
      added.push('its rule as ' + SHARED_RULE);
    }
    if (rle) {
      FS.writeFile(page.workDir + '/' + SHARED_PATTERN, rle);
      added.push('its pattern as ' + SHARED_PATTERN);
    }
    if (!added.length)
      return refuse('it holds no rule and no pattern');
    page.storeFiles();
    page.say('From the link: ' + added.join(' and ') + ' (choose them in the menus).');
  }

  // --- The tools' files ------------------------------------------------------

  function download(path, bytes, type) {
    page.download(path.slice(path.lastIndexOf('/') + 1), new Blob([bytes], { type: type }));
  }

  // A file a tool wrote (a snapshot) is stored with the others and offered.
  function toolFile(path) {
    page.storeFiles();
    download(path, FS.readFile(page.workDir + '/' + path), 'application/octet-stream');
  }

  // Steps of 1, 2 or 5 times a power of ten, about `count` of them over the
  // range.
  function ticks(low, high, count) {
    var raw = (high - low) / count;
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var step = [1, 2, 5, 10].map(function (f) { return f * power; }).find(function (s) { return s >= raw; });
    var out = [];
    for (var value = Math.ceil(low / step) * step; value <= high; value += step)
      out.push(value);
    return out;
  }

  // The population's curves as the window's plot draws them: live cells,
  // births and deaths over the generations, with labelled axes and a key.
  var CURVES = [
    { label: 'cells', colour: 'rgb(0,0,200)', offset: 4 },
    { label: 'births', colour: 'rgb(30,160,40)', offset: 6 },
    { label: 'deaths', colour: 'rgb(200,40,40)', offset: 8 },
  ];
  var ROW_BYTES = 12;

  function drawPlot(heap, rows, count, width, height) {
    var view = new DataView(heap.buffer, rows, count * ROW_BYTES);
    var generation = function (i) { return view.getInt32(i * ROW_BYTES, true); };
    var value = function (i, curve) { return view.getUint16(i * ROW_BYTES + curve.offset, true); };
    var first = generation(0), last = Math.max(generation(count - 1), first + 1);
    var top = 1;
    for (var i = 0; i < count; ++i)
      CURVES.forEach(function (curve) { top = Math.max(top, value(i, curve)); });
    top *= 1.35; // room for the key above the curves

    var plot = document.createElement('canvas');
    plot.width = width;
    plot.height = height;
    var g = plot.getContext('2d');
    var left = 80, right = width - 30, upper = 50, lower = height - 60;
    var x = function (gen) { return left + (gen - first) / (last - first) * (right - left); };
    var y = function (cells) { return lower - cells / top * (lower - upper); };
    g.fillStyle = '#fff';
    g.fillRect(0, 0, width, height);
    g.strokeStyle = g.fillStyle = '#000';
    g.lineWidth = 1;
    g.strokeRect(left, upper, right - left, lower - upper);
    g.font = '13px sans-serif';
    g.textAlign = 'center';
    ticks(first, last, 8).forEach(function (gen) {
      g.beginPath();
      g.moveTo(x(gen), lower);
      g.lineTo(x(gen), lower - 6);
      g.stroke();
      g.fillText(String(gen), x(gen), lower + 18);
    });
    g.textAlign = 'right';
    ticks(0, top, 6).forEach(function (cells) {
      g.beginPath();
      g.moveTo(left, y(cells));
      g.lineTo(left + 6, y(cells));
      g.stroke();
      g.fillText(String(cells), left - 6, y(cells) + 4);
    });
    g.textAlign = 'center';
    g.font = '16px sans-serif';
    g.fillText('Population of the run', width / 2, 30);
    g.font = '14px sans-serif';
    g.fillText('generation', (left + right) / 2, height - 20);
    g.save();
    g.translate(22, (upper + lower) / 2);
    g.rotate(-Math.PI / 2);
    g.fillText('cells', 0, 0);
    g.restore();

    g.lineWidth = 2;
    CURVES.forEach(function (curve, n) {
      g.strokeStyle = curve.colour;
      g.beginPath();
      for (var i = 0; i < count; ++i) {
        if (i === 0)
          g.moveTo(x(generation(i)), y(value(i, curve)));
        else
          g.lineTo(x(generation(i)), y(value(i, curve)));
      }
      if (count === 1)
        g.lineTo(x(generation(0)) + 1, y(value(0, curve)));
      g.stroke();
      var keyY = upper + 20 + 20 * n;
      g.beginPath();
      g.moveTo(right - 110, keyY);
      g.lineTo(right - 80, keyY);
      g.stroke();
      g.fillStyle = '#000';
      g.textAlign = 'left';
      g.fillText(curve.label, right - 72, keyY + 5);
    });
    return plot;
  }

  // The rows are read at once: the program goes on when this returns.
  function plotFile(heap, rows, count, width, height, path) {
    var plot = drawPlot(heap, rows, count, width, height);
    plot.toBlob(function (blob) {
      blob.arrayBuffer().then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        FS.writeFile(page.workDir + '/' + path, bytes);
        page.storeFiles();
        download(path, bytes, 'image/png');
      });
    }, 'image/png');
  }

  // The recording (F9): the program decides each frame's picture,
  // rectangle and time, as the window's recorder does; the bundled encoder
  // (omggif.js) compresses it into a buffer that grows as needed, and the
  // file is written, stored and offered when the recording ends.
  var GIF_WIDTH = 320, GIF_HEIGHT = 200;
  // A frame's codes take at most 12 bits a pixel, with its headers and the
  // blocks' lengths well within twice its pixels' bytes.
  var GIF_FRAME_MAX_BYTES = 2 * GIF_WIDTH * GIF_HEIGHT + 1024;
  var gif = null;

  function gifBegin(palette) {
    gif = new GifWriter(new Uint8Array(4 * GIF_FRAME_MAX_BYTES), GIF_WIDTH, GIF_HEIGHT,
                        { palette: Array.from(palette), loop: 0 });
  }

  // The rectangle's pixels are copied at once: the program goes on when
  // this returns. Each frame is drawn over the one before, which stays.
  function gifFrame(heap, picture, left, top, width, height, delay) {
    var buffer = gif.getOutputBuffer(), used = gif.getOutputBufferPosition();
    if (buffer.length - used < GIF_FRAME_MAX_BYTES) {
      var larger = new Uint8Array(2 * buffer.length + GIF_FRAME_MAX_BYTES);
      larger.set(buffer.subarray(0, used));
      gif.setOutputBuffer(larger);
    }
    var pixels = new Uint8Array(width * height);
    for (var y = 0; y < height; ++y) {
      var row = picture + (top + y) * GIF_WIDTH + left;
      pixels.set(heap.subarray(row, row + width), y * width);
    }
    gif.addFrame(left, top, width, height, pixels, { delay: delay, disposal: 1 });
  }

  function gifEnd(path) {
    var writer = gif;
    gif = null;
    if (path === null)
      return true;
    var bytes = writer.getOutputBuffer().slice(0, writer.end());
    try {
      FS.writeFile(page.workDir + '/' + path, bytes);
    } catch (e) {
      return false;
    }
    page.storeFiles();
    download(path, bytes, 'image/gif');
    return true;
  }

  page.toolFile = toolFile;
  page.plot = plotFile;
  page.gifBegin = gifBegin;
  page.gifFrame = gifFrame;
  page.gifEnd = gifEnd;

  // A link opened in a new page is read before the program starts, so the
  // scripted mode's keys find its files; one pasted into the address bar
  // of a running page when it comes.
  var runtimeReady = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    openLink();
    runtimeReady();
  };
  window.addEventListener('hashchange', function () {
    if (Module.calledRun)
      openLink();
  });
})();
