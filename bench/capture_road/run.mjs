// The capture road, timed on the real program (run through bench/capture_road.sh, which provides
// a 1920x1080 screen with a window manager):
// - request → overlay: from the main page asking for a capture (the "capture-screen" event, as the
//   tray, the shortcut and a second launch send it) to the overlay window on the screen, which its
//   page shows once it has drawn the frame; beside it the bare host work of that road measured in
//   the same run: the 250 ms pause plus the capture command alone (capture and PNG encoding).
// - Ctrl+S → saved: from the key press on the overlay with a region selected to the saved
//   notification on the main page; beside it the crop command alone on the same frame and region.
// Several programs (`--kelpa <label>=<path>`, e.g. a build of main beside this one) are measured
// one after another, each beside its own bare work; the ratio of the two is what compares on a
// busy machine. Each figure is the median over the runs; the window appearing is seen through X (xdotool), not
// through the page, so the driver's own latency stays out of the first figure.
import { execFileSync, spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { arg, median } from '../lib/driver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { App, makeHome } = await import(path.join(here, '../../tests/desktop/lib/app.mjs'));

const runs = Number(arg('--runs', '7'));
const results = arg('--results', '');
const OVERLAY_TITLE = 'Kelpa — Захват экрана';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const visible = (title) =>
  spawnSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8' }).stdout.trim() !== '';
const xdotool = (...args) => execFileSync('xdotool', args.map(String));

async function until(check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('timed out');
    await sleep(2);
  }
  return Date.now();
}

const loadSamples = [];

// One program's runs: its own session, the road and the bare host work of each run side by side.
async function measureProgram(bin) {
  process.env.KELPA_BIN = bin;
  const app = await App.start({ home: makeHome(), env: { XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: undefined } });
  await app.waitForBoot();
  const main = await app.session.windowHandle();
  const temp = path.join(app.home.appData, 'capture-tmp');
  const region = { x: 400, y: 300, width: 800, height: 450 };
  const figures = { overlay: [], bareOverlay: [], saved: [], bareSaved: [] };

  try {
    for (let run = 0; run < runs; run++) {
      loadSamples.push(os.loadavg()[0]);
      // Bare: the pause and the capture command, from the same page.
      await app.session.switchTo(main);
      const bare = await app.session.executeAsync(
        `const [dir, done] = arguments;
         const t0 = performance.now();
         setTimeout(() => {
           const id = 900000 + Math.floor(Math.random() * 1e6);
           const onReply = (e) => {
             const r = JSON.parse(e.detail);
             if (r.id !== id) return;
             document.removeEventListener('kelpa:ipc-reply', onReply);
             done({ ms: performance.now() - t0, frame: r.value });
           };
           document.addEventListener('kelpa:ipc-reply', onReply);
           document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify({ id, cmd: 'capture_monitor', args: { monitorId: null, outputDir: dir } }) }));
         }, 250);`,
        temp,
      );
      figures.bareOverlay.push(bare.ms);
      const crop = await app.invoke('save_capture_region', {
        srcPath: bare.frame.path,
        ...region,
        drawingId: `00000000-0000-4000-8000-${String(run).padStart(12, '0')}`,
      });
      if (!crop.ok) throw new Error(crop.error);
      const t1 = Date.now();
      await app.invoke('save_capture_region', {
        srcPath: bare.frame.path,
        ...region,
        drawingId: `00000000-0000-4000-9000-${String(run).padStart(12, '0')}`,
      });
      figures.bareSaved.push(Date.now() - t1);

      // The road: the request as the host sends it, then the overlay on the screen.
      const before = await app.session.windowHandles();
      const t2 = Date.now();
      await app.invoke('event.emit', { event: 'capture-screen', payload: null });
      const shown = await until(() => visible(OVERLAY_TITLE));
      figures.overlay.push(shown - t2);

      // A region, then Ctrl+S; the saved notification on the main page.
      const overlay = (await app.session.windowHandles()).find((h) => !before.includes(h));
      await app.session.switchTo(overlay);
      await app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'select'");
      xdotool('mousemove', region.x, region.y);
      xdotool('mousedown', 1);
      xdotool('mousemove', region.x + region.width / 2, region.y + region.height / 2);
      xdotool('mousemove', region.x + region.width, region.y + region.height);
      xdotool('mouseup', 1);
      await app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'annotate'");
      await app.session.switchTo(main);
      const notices = () =>
        app.session.execute(
          "return [...document.querySelectorAll('.mantine-Notification-root')].filter((n) => /Снимок сохранён|Capture saved/.test(n.textContent)).length",
        );
      const already = await notices();
      const t3 = Date.now();
      xdotool('key', 'ctrl+s');
      const saved = await until(async () => (await notices()) > already);
      figures.saved.push(saved - t3);
      await until(() => !visible(OVERLAY_TITLE));
      await app.session.execute('document.querySelectorAll(".mantine-Notification-root button.mantine-CloseButton-root").forEach((b) => b.click())');
      await sleep(300);
    }
  } finally {
    await app.stop();
    app.cleanup();
  }
  return figures;
}

// The programs measured: every `--kelpa <label>=<path>`, or the build's program alone.
function programs() {
  const list = [];
  for (let i = 2; i < process.argv.length - 1; i++) {
    if (process.argv[i] !== '--kelpa') continue;
    const value = process.argv[i + 1];
    const at = value.indexOf('=');
    list.push(at > 0 ? { label: value.slice(0, at), bin: value.slice(at + 1) } : { label: 'kelpa', bin: value });
  }
  return list.length > 0 ? list : [{ label: 'kelpa', bin: process.env.KELPA_BIN }];
}

const rows = [];
for (const program of programs()) {
  const figures = await measureProgram(program.bin);
  const row = (what, road, bare) =>
    `| ${program.label} | ${what} | ${median(road).toFixed(0)} ms | ${median(bare).toFixed(0)} ms | ` +
    `${(median(road) / median(bare)).toFixed(2)}x | ${road.map((ms) => ms.toFixed(0)).join(', ')} |`;
  rows.push(row('request → overlay shows the frame', figures.overlay, figures.bareOverlay));
  rows.push(row('Ctrl+S → saved notification', figures.saved, figures.bareSaved));
}
const loads = loadSamples.map((l) => l.toFixed(1));
const table = [
  `Capture road at 1920x1080, median of ${runs} runs per program (${new Date().toISOString().slice(0, 10)}, ${os.cpus().length} CPUs; ` +
    `load average (1 min) at each run: ${loads.join(', ')}; figures on a busy machine run long, the ratio to the bare work beside them is what compares)`,
  '',
  '| program | step | Kelpa | bare host work | ratio | each run |',
  '| --- | --- | --- | --- | --- | --- |',
  ...rows,
  '',
].join('\n');
console.log(table);
if (results) writeFileSync(results, `# Capture road benchmark\n\nRun: \`bench/capture_road.sh\`.\n\n${table}`);
