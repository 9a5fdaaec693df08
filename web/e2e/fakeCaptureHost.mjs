// A fake desktop host inside chromium, for the capture page: it is installed before
// the page's scripts run, answers the page's `kelpa:ipc` requests the way the host would (files,
// folders, the database and its transactions, the crop, the clipboard, events and windows) and
// records every request, so that a check can tell what the page asked of the host.
import { deflateSync } from 'node:zlib';

/** CRC-32 of PNG chunks. */
function crc32(/** @type {Buffer} */ bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k += 1) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(/** @type {string} */ type, /** @type {Buffer} */ data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/**
 * An RGBA PNG whose pixel (x, y) is `pixel(x, y)` = [r, g, b].
 * @param {number} width
 * @param {number} height
 * @param {(x: number, y: number) => [number, number, number]} pixel
 */
export function patternPng(width, height, pixel) {
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    const start = y * (width * 4 + 1);
    for (let x = 0; x < width; x += 1) {
      const [r, g, b] = pixel(x, y);
      rows.set([r, g, b, 255], start + 1 + x * 4);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/**
 * Runs in the page before its scripts: the host's runtime marker and the command answers.
 * @param {{ label: string, dataDir: string, frameBase64: string, replyDelayMs: number, failCommands: string[], failOnce: string[], holdCommands: string[], unreadableUnder: string | null }} config
 */
function fakeHost(config) {
  /** @type {{ cmd: string, args: any }[]} */
  const calls = [];
  let transaction = 0;
  Object.defineProperty(window, '__KELPA__', { value: Object.freeze({ windowLabel: config.label, platform: 'linux' }) });
  /** @type {Map<string, (() => void)[]>} */
  const held = new Map();
  /** Sends the answers held back for `cmd`, and answers the next ones at once. */
  const release = (/** @type {string} */ cmd) => {
    config.holdCommands = config.holdCommands.filter((c) => c !== cmd);
    for (const send of held.get(cmd) ?? []) send();
    held.delete(cmd);
  };
  Object.defineProperty(window, '__fakeHost', { value: { calls, release } });

  /** @param {string} cmd @param {any} args */
  function answer(cmd, args) {
    if (config.failCommands.includes(cmd)) throw new Error(`${cmd}: refused by the test`);
    const once = config.failOnce.indexOf(cmd);
    if (once >= 0) {
      config.failOnce.splice(once, 1);
      throw new Error(`${cmd}: refused once by the test`);
    }
    switch (cmd) {
      case 'fs.read_file':
        if (config.unreadableUnder !== null && String(args.path).startsWith(config.unreadableUnder))
          throw new Error(`open: ${args.path}: refused by the test`);
        return config.frameBase64;
      case 'fs.exists':
        return false;
      case 'fs.read_dir':
        return [];
      case 'path.resolve_directory':
        return args.path === undefined ? config.dataDir : `${config.dataDir}/${args.path}`;
      case 'get_db_url':
        return 'sqlite:notes.db';
      case 'sql.select':
      case 'select_in_transaction':
        // The row id of the row just written (the search index keys its rows by it).
        return /^\s*SELECT rowid FROM/i.test(args.sql ?? args.query) ? [{ rowid: 1 }] : [];
      case 'sql.execute':
      case 'execute_in_transaction':
        return { rowsAffected: 1, lastInsertId: 1 };
      case 'begin_transaction':
        transaction += 1;
        return transaction;
      case 'save_capture_region':
        return { path: `${config.dataDir}/drawings/${args.drawingId}.png`, width: args.width, height: args.height };
      case 'save_drawing_export':
        return `/home/user/Pictures/Screenshots/${args.fileName}`;
      default:
        return null;
    }
  }

  document.addEventListener('kelpa:ipc', (event) => {
    const request = JSON.parse(/** @type {CustomEvent} */ (event).detail);
    calls.push({ cmd: request.cmd, args: request.args });
    let reply;
    try {
      reply = { id: request.id, ok: true, value: answer(request.cmd, request.args) };
    } catch (err) {
      reply = { id: request.id, ok: false, error: err instanceof Error ? err.message : String(err) };
    }
    const send = () => document.dispatchEvent(new CustomEvent('kelpa:ipc-reply', { detail: JSON.stringify(reply) }));
    if (config.holdCommands.includes(request.cmd)) held.set(request.cmd, [...(held.get(request.cmd) ?? []), send]);
    else setTimeout(send, config.replyDelayMs);
  });
}

/**
 * Installs the fake host in `page` for its next navigation.
 * @param {import('playwright-core').Page} page
 * `failCommands` always fail; each name in `failOnce` fails the first time it is sent; `holdCommands`
 * are answered only once the check releases them (`releaseHeld`); files under `unreadableUnder`
 * cannot be read. The frame is served as the host serves pictures of its folders (`/__file/<path>`),
 * or refused with `frameUnreadable`.
 * @param {{ frame: Buffer, label?: string, dataDir?: string, replyDelayMs?: number, failCommands?: string[], failOnce?: string[], holdCommands?: string[], unreadableUnder?: string, frameUnreadable?: boolean }} options
 */
export async function installFakeCaptureHost(page, options) {
  const reads = /** @type {string[]} */ ([]);
  frameReadsOf.set(page, reads);
  await page.route('**/__file/**', async (route) => {
    reads.push(decodeURIComponent(new URL(route.request().url()).pathname.slice('/__file'.length)));
    await (options.frameUnreadable === true
      ? route.fulfill({ status: 404, contentType: 'text/plain', body: 'refused by the test' })
      : route.fulfill({ status: 200, contentType: 'image/png', body: options.frame }));
  });
  await page.addInitScript(fakeHost, {
    label: options.label ?? 'capture',
    dataDir: options.dataDir ?? '/home/user/.local/share/com.kelpa.desktop',
    frameBase64: options.frame.toString('base64'),
    replyDelayMs: options.replyDelayMs ?? 5,
    failCommands: options.failCommands ?? [],
    failOnce: options.failOnce ?? [],
    holdCommands: options.holdCommands ?? [],
    unreadableUnder: options.unreadableUnder ?? null,
  });
}

/** @type {WeakMap<import('playwright-core').Page, string[]>} */
const frameReadsOf = new WeakMap();

/**
 * The paths of the pictures the page has loaded from the fake host so far.
 * @param {import('playwright-core').Page} page
 */
export function frameReads(page) {
  return [...(frameReadsOf.get(page) ?? [])];
}

/**
 * Sends the answers held back for `cmd`; the next requests for it are answered as usual.
 * @param {import('playwright-core').Page} page
 * @param {string} cmd
 */
export async function releaseHeld(page, cmd) {
  await page.evaluate((name) => /** @type {any} */ (window).__fakeHost.release(name), cmd);
}

/**
 * The requests the page has sent so far.
 * @param {import('playwright-core').Page} page
 * @returns {Promise<{ cmd: string, args: any }[]>}
 */
export function hostCalls(page) {
  return page.evaluate(() => /** @type {any} */ (window).__fakeHost.calls.map((/** @type {any} */ c) => ({ cmd: c.cmd, args: c.args })));
}
