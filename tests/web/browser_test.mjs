// The browser version end to end: build/web served on 127.0.0.1, loaded twice in headless
// Chromium (software WebGL) with one profile folder. The first load lets the bot play a level
// and checks the page's report: the level won, no console error, a portrait picture that is
// not blank. The second load, a new browser on the same profile, must go on from the saved
// progress: the next level, the completed count one higher.
//
//   node --experimental-websocket tests/web/browser_test.mjs BUILD_WEB_DIR WORK_DIR [NATIVE_PROGRAM]
//
// With the desktop program given, the first load's level is played by it too (same seed, same
// bot) and the two must agree: same level, result and throws, game time within a frame.
//
// Needs nothing but node (its WebSocket and zlib) and chromium. Figures (download size, first
// frame, frames a second) are printed for the record, never checked.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const [webArg, workDir, nativeProgram] = process.argv.slice(2);
if (!webArg || !workDir) {
  console.error("usage: browser_test.mjs BUILD_WEB_DIR WORK_DIR");
  process.exit(2);
}
const webDir = path.resolve(webArg);
const PAGE_SECONDS = 240;
// Touches on the stage before the back gesture: enough for a throw, too few to end it.
const TOUCHES = 3;
// The phone's pixels per CSS pixel (software GL draws every one of them: 1 keeps the test quick).
const DENSITY = Number(process.env.RR_WEB_DENSITY || 1);
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};

// Not built (a plain ctest without `make web`): skipped, status 77. `make test` always builds
// it first, and fails there when it cannot.
if (!fs.existsSync(path.join(webDir, "index.html"))) {
  console.error(`${webDir}/index.html is missing: build the browser version first (make web)`);
  process.exit(77);
}

// ---- A static server on a free port of 127.0.0.1 --------------------------------------------
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(webDir, path.normalize(name));
  if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium through its DevTools protocol -------------------------------------------------
async function openBrowser(profile) {
  const args = ["--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check", "--mute-audio",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=450,800", `--user-data-dir=${profile}`,
    "--remote-debugging-port=0", "about:blank"];
  const proc = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  const wsUrl = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("chromium did not start:\n" + text)), 30000);
    proc.stderr.on("data", (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on("exit", (code) => reject(new Error(`chromium stopped (${code}):\n${text}`)));
  });
  const ws = new WebSocket(wsUrl);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  ws.onmessage = (event) => {
    const msg = JSON.parse(event.data);
    if (msg.id && pending.has(msg.id)) {
      const { resolve, reject } = pending.get(msg.id);
      pending.delete(msg.id);
      msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
    } else if (msg.method) {
      for (const l of listeners) l(msg);
    }
  };
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    ws.send(JSON.stringify({ id, method, params, sessionId }));
  });
  const close = async () => {
    try { await send("Browser.close"); } catch { /* already gone */ }
    await new Promise((resolve) => { if (proc.exitCode !== null) resolve(); else proc.on("exit", resolve); });
  };
  return { send, listeners, close };
}

// Loads the page and waits for its report and for the save that follows it.
async function playPage(browser, query, whilePlaying, watchLines) {
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
  const page = (method, params) => browser.send(method, params, sessionId);
  const lines = [], errors = [];
  if (watchLines) watchLines(lines);
  let report = null, reportAt = 0, savedAfterReport = false, started = Date.now();
  browser.listeners.push((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === "Runtime.consoleAPICalled") {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      lines.push(text);
      if (msg.params.type === "error") errors.push(text);
      if (text.startsWith("rinkrelay-result ")) {
        report = JSON.parse(text.slice("rinkrelay-result ".length));
        reportAt = Date.now();
      }
      if (text === "rinkrelay-saved" && report) savedAfterReport = true;
    } else if (msg.method === "Runtime.exceptionThrown") {
      errors.push(msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text);
    } else if (msg.method === "Log.entryAdded" && msg.params.entry.level === "error") {
      errors.push(`${msg.params.entry.text} (${msg.params.entry.url || ""})`);
    }
  });
  // A phone held upright: its screen size, touch and pixel density.
  await page("Emulation.setDeviceMetricsOverride", { width: 450, height: 800, deviceScaleFactor: DENSITY, mobile: true });
  await page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page("Runtime.enable");
  await page("Log.enable");
  await page("Page.enable");
  await page("Page.navigate", { url: `${origin}/index.html?${query}` });
  const alongside = whilePlaying ? whilePlaying(page, () => report !== null) : Promise.resolve();
  while (!(report && savedAfterReport) && Date.now() - started < PAGE_SECONDS * 1000) {
    // A page that cannot load or start says so at once: no need to wait out the time.
    if (!report && errors.some((e) => /stopped|cannot start|Aborted|404|Failed to load/.test(e))) break;
    await new Promise((r) => setTimeout(r, 200));
  }
  // What ran alongside the page ends before the browser may be closed under it.
  await Promise.race([alongside, new Promise((r) => setTimeout(r, 15000))]);
  // A page that has left (the quit) has nothing to show.
  let png = null;
  try {
    png = Buffer.from((await page("Page.captureScreenshot", { format: "png" })).data, "base64");
  } catch { /* left */ }
  return { report, reportAt, savedAfterReport, errors, lines, png, seconds: (Date.now() - started) / 1000 };
}

// ---- The screenshot: size and whether anything is drawn -------------------------------------
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), depth = png[24], colour = png[25];
  const channels = { 2: 3, 6: 4 }[colour];
  if (depth !== 8 || !channels) throw new Error(`unexpected PNG format (depth ${depth}, colour ${colour})`);
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString("ascii", at + 4, at + 8);
    if (type === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0, b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  return { width, height, channels, pixels };
}

function colourCount(image) {
  const seen = new Set();
  for (let i = 0; i < image.pixels.length; i += image.channels * 7)
    seen.add((image.pixels[i] >> 3) << 10 | (image.pixels[i + 1] >> 3) << 5 | image.pixels[i + 2] >> 3);
  return seen.size;
}

// ---- The two loads ---------------------------------------------------------------------------
fs.rmSync(workDir, { recursive: true, force: true });
fs.mkdirSync(workDir, { recursive: true });
const profile = path.join(workDir, "profile");
const query = "bot=1&seed=3&levels=1&loop=timer";
let exitCode = 0;
try {
  const sizes = ["index.html", "index.js", "index.wasm", "index.data"].map((f) => fs.statSync(path.join(webDir, f)).size);
  console.log(`download: ${(sizes.reduce((a, b) => a + b) / 1e6).toFixed(1)} MB (html ${sizes[0]}, js ${sizes[1]}, wasm ${sizes[2]}, data ${sizes[3]} bytes)`);

  let browser = await openBrowser(profile);
  const first = await playPage(browser, query);
  await browser.close();
  check(first.png !== null, "the first load's page can be drawn");
  if (first.png) fs.writeFileSync(path.join(workDir, "first.png"), first.png);
  fs.writeFileSync(path.join(workDir, "first-console.txt"), first.lines.join("\n") + "\n");
  check(first.report !== null, `the first load reports its run (in ${first.seconds.toFixed(0)} s)`);
  const level = first.report?.levels?.[0];
  check(level?.result === "won", `the bot won the first level (${level ? `${level.scene}: ${level.result} in ${level.throws} throws` : "no level"})`);
  check(first.errors.length === 0, `no console errors on the first load${first.errors.length ? ": " + first.errors.slice(0, 5).join(" | ") : ""}`);
  check(first.savedAfterReport, "the progress was copied to the browser's storage after the run");
  const image = first.png ? decodePng(first.png) : { width: 0, height: 0, channels: 3, pixels: Buffer.alloc(0) };
  check(image.height > image.width && image.width >= 450 * DENSITY,
        `the picture is upright and fills the phone's screen (${image.width}x${image.height})`);
  const colours = colourCount(image);
  check(colours >= 20, `the picture is not blank (${colours} colours)`);
  const complaints = first.lines.filter((l) => /Cannot keep a backup|cannot be kept|cannot be read/.test(l));
  check(complaints.length === 0, `the saved files are written and kept without complaint${complaints.length ? ": " + complaints.slice(0, 3).join(" | ") : ""}`);
  if (nativeProgram && level) {
    const data = path.join(workDir, "native-data"), reportFile = path.join(workDir, "native.json");
    const run = spawnSync(nativeProgram, ["--headless", "--bot", "--levels", "1", "--seed", "3", "--data-dir", data, "--report", reportFile],
                          { encoding: "utf8", timeout: 120000 });
    const native = run.status === 0 ? JSON.parse(fs.readFileSync(reportFile, "utf8")).levels[0] : undefined;
    const same = native && native.scene === level.scene && native.result === level.result && native.throws === level.throws &&
                 Math.abs(native.game_seconds - level.game_seconds) < 0.02;
    check(Boolean(same), `the desktop plays the same level the same (desktop ${native ? `${native.scene} ${native.result} in ${native.throws} throws, ${native.game_seconds.toFixed(2)} s` : `failed: ${run.stderr}`}; browser ${level.scene} ${level.result} in ${level.throws} throws, ${level.game_seconds.toFixed(2)} s)`);
  }
  if (first.report?.page) {
    const p = first.report.page;
    console.log(`first frame ${p.first_frame_ms.toFixed(0)} ms after the page started; ${p.frames_per_second.toFixed(1)} frames a second (${p.frames_drawn} drawn, canvas ${p.canvas.join("x")})`);
  }

  browser = await openBrowser(profile);
  const second = await playPage(browser, query);
  await browser.close();
  fs.writeFileSync(path.join(workDir, "second-console.txt"), second.lines.join("\n") + "\n");
  const savedFirst = first.report?.saved ?? {}, savedSecond = second.report?.saved ?? {};
  const countKey = "completed_level_count";
  const next = second.report?.levels?.[0];
  check(second.report !== null && next?.result === "won", `the second load played and won a level (${next ? next.scene : "none"})`);
  check(savedSecond[countKey] === savedFirst[countKey] + 1,
        `the second load went on from the saved progress (${countKey}: ${savedFirst[countKey]} then ${savedSecond[countKey]})`);
  check(next !== undefined && level !== undefined && next.number !== level.number,
        `the second load's level follows the first's (${level?.number} then ${next?.number})`);
  check(second.errors.length === 0, `no console errors on the second load${second.errors.length ? ": " + second.errors.slice(0, 5).join(" | ") : ""}`);

  // A phone's life, one stage without the bot: the page hidden while in play (a phone may end
  // the tab next) copies the progress at once; a finger on the screen throws; then the
  // browser's back gesture twice in a moment, the game's back key, quits the run. Each step
  // waits for the one before it, so a stage won early by the touches cannot skip the hide.
  browser = await openBrowser(path.join(workDir, "profile-touch"));
  let backAt = 0, savedOnHide = -1, touches = 0, pageLines = [];
  const savedLines = () => pageLines.filter((l) => l === "rinkrelay-saved").length;
  const until = async (ok, ms) => {
    for (const end = Date.now() + ms; !ok() && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
    return ok();
  };
  const touch = async (page, over) => {
    try {
      if (!await until(() => pageLines.some((l) => l.includes("first frame")), PAGE_SECONDS * 1000)) return;
      // The camera comes down onto the stage first.
      await new Promise((r) => setTimeout(r, 1500));
      if (over()) return;
      const savedBefore = savedLines();
      await page("Runtime.evaluate", { expression: "window.dispatchEvent(new Event('pagehide'))" });
      await until(() => savedLines() > savedBefore, 10000);
      savedOnHide = savedLines() - savedBefore;
      for (; touches < TOUCHES && !over(); ++touches) {
        await new Promise((r) => setTimeout(r, 500));
        const point = [{ x: 225, y: 500 }];
        await page("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
        await page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      }
      await new Promise((r) => setTimeout(r, 500));
      if (over()) return;
      backAt = Date.now();
      // The second back only once the page has put its entry back (else it leaves the page).
      const back = "new Promise((done) => { addEventListener('popstate', () => setTimeout(done, 0), { once: true }); history.back(); })";
      await page("Runtime.evaluate", { expression: back, awaitPromise: true });
      await page("Runtime.evaluate", { expression: "history.back()" });
    } catch { /* the page went */ }
  };
  const touched = await playPage(browser, "stage=level_0010&seed=3&seconds=120&loop=timer", touch,
                                (lines) => { pageLines = lines; });
  await browser.close();
  const played = touched.report?.levels?.[0];
  check(played !== undefined && played.throws > 0, `touches on the canvas throw the puck (${played ? `${played.throws} throws in ${touches} touches, ${played.result}` : "no report"})`);
  check(savedOnHide > 0, `hiding the page copies the progress to the browser's storage at once${savedOnHide < 0 ? " (the stage ended before it was hidden)" : ""}`);
  const quitSeconds = touched.report && backAt > 0 ? (touched.reportAt - backAt) / 1000 : Infinity;
  // Touches may end the stage before the gesture: then there is nothing left to quit.
  if (played && played.result !== "unfinished")
    console.log(`(the touches ${played.result} the stage ${backAt ? "as" : "before"} the back gesture came: its quit is not seen this time)`);
  else
    check(quitSeconds >= 0 && quitSeconds < 10,
          `the back gesture twice quits the game (${Number.isFinite(quitSeconds) ? quitSeconds.toFixed(1) + " s after it" : "it did not"}${played ? ", " + played.result : ""})`);
  check(touched.savedAfterReport, "the progress is copied to the browser's storage before the page is left");
  check(touched.errors.length === 0, `no console errors when touched${touched.errors.length ? ": " + touched.errors.slice(0, 5).join(" | ") : ""}`);
} catch (e) {
  console.error(e.stack || String(e));
  exitCode = 1;
} finally {
  server.close();
}
if (failures.length) exitCode = 1;
console.log(exitCode ? `browser test failed (${failures.length} checks; console logs in ${workDir})` : "browser test passed");
process.exit(exitCode);
