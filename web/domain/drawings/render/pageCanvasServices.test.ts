// The page's canvas services in Debian's headless chromium: the same scenes as the Node checks,
// drawn on an HTML canvas, decoded with createImageBitmap and encoded with canvas.toBlob.

import { existsSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { chromium, type Browser, type Page } from 'playwright-core';
import { rolldown } from 'rolldown';
import { NapiSurface, decodePixels } from './testing/napiCanvasServices';

const CHROMIUM = process.env['KELPA_CHROMIUM'] ?? '/usr/bin/chromium';

let browser: Browser;
let page: Page;

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) throw new Error(`the browser checks need Debian's chromium at ${CHROMIUM}`);
  const bundle = await rolldown({ input: new URL('./testing/pageHarness.ts', import.meta.url).pathname, platform: 'browser' });
  const { output } = await bundle.generate({ format: 'iife' });
  browser = await chromium.launch({ executablePath: CHROMIUM });
  page = await browser.newPage();
  await page.setContent('<!doctype html><html><body></body></html>');
  await page.addScriptTag({ content: output[0].code });
}, 60_000);

afterAll(async () => {
  await browser?.close();
});

async function backdrop(width: number, height: number, left: string, right: string): Promise<number[]> {
  const surface = new NapiSurface(width, height);
  surface.ctx.fillStyle = left;
  surface.ctx.fillRect(0, 0, width / 2, height);
  surface.ctx.fillStyle = right;
  surface.ctx.fillRect(width / 2, 0, width / 2, height);
  return [...(await surface.toPng())];
}

interface Rendered {
  readonly bytes: number[];
  readonly degraded: boolean;
}

/** Renders in the page: `kind` picks the composite PNG or the thumbnail JPEG (864 high, quality 0.8). */
function renderInPage(kind: 'png' | 'jpeg', drawing: object, annotations: object[], png: number[] | null): Promise<Rendered> {
  return page.evaluate(
    async ({ kind, drawing, annotations, png }) => {
      const render = (
        window as unknown as { kelpaRender: Record<string, (...args: unknown[]) => Promise<{ bytes: Uint8Array; degraded: boolean }>> }
      ).kelpaRender;
      const adapter = {
        readFile: async () => {
          if (png === null) throw new Error('no such file');
          return new Uint8Array(png);
        },
      };
      const options = { mode: 'light', defaultInkToken: 'ink-dark' };
      const services = (window as unknown as { kelpaRender: { pageCanvasServices: unknown } }).kelpaRender.pageCanvasServices;
      const result =
        kind === 'png'
          ? await render['compositeDrawingPng']!(drawing, annotations, adapter, options, services, '/data/drawings')
          : await render['renderThumbnailJpeg']!(drawing, annotations, adapter, options, services, 864, 0.8, '/data/drawings');
      return { bytes: [...result.bytes], degraded: result.degraded };
    },
    { kind, drawing, annotations, png },
  );
}

async function pixels(bytes: number[]) {
  const { data, width, height } = await decodePixels(new Uint8Array(bytes));
  const at = (x: number, y: number): string => {
    const o = (y * width + x) * 4;
    return '#' + [data[o], data[o + 1], data[o + 2]].map((v) => (v ?? 0).toString(16).padStart(2, '0')).join('');
  };
  return { width, height, at };
}

function distance(a: string, b: string): number {
  let max = 0;
  for (let i = 1; i < 7; i += 2) max = Math.max(max, Math.abs(parseInt(a.slice(i, i + 2), 16) - parseInt(b.slice(i, i + 2), 16)));
  return max;
}

const rect = {
  id: 'r',
  geometry: { kind: 'rect', x: 20, y: 20, w: 60, h: 40 },
  style: { colorToken: 'coral', strokeWidth: 4 },
  text: null,
};

describe('page canvas services in chromium', () => {
  it('composites a PNG with the backdrop stretched, the stroke and its halo', async () => {
    const drawing = { id: 'd1', hasBackdrop: true, background: 'default', width: 100, height: 80 };
    const result = await renderInPage('png', drawing, [rect], await backdrop(50, 40, '#2040a0', '#a0e020'));
    const px = await pixels(result.bytes);
    expect(result.degraded).toBe(false);
    expect([px.width, px.height]).toEqual([100, 80]);
    expect(result.bytes.slice(0, 4)).toEqual([0x89, 0x50, 0x4e, 0x47]);
    expect(px.at(5, 5)).toBe('#2040a0');
    expect(px.at(50, 20)).toBe('#e2603f');
    expect(px.at(50, 17)).toBe('#1c1b20');
    expect(px.at(70, 40)).toBe('#a0e020');
  });

  it('encodes a real JPEG thumbnail, decoded straight to half size', async () => {
    const drawing = { id: 'd2', hasBackdrop: true, background: 'default', width: 400, height: 1728 };
    const line = {
      id: 'l',
      geometry: { kind: 'line', x1: 0, y1: 800, x2: 400, y2: 800 },
      style: { colorToken: 'sky', strokeWidth: 20, halo: false },
      text: null,
    };
    const result = await renderInPage('jpeg', drawing, [line], await backdrop(400, 1728, '#ffffff', '#000000'));
    const px = await pixels(result.bytes);
    expect(result.bytes.slice(0, 2)).toEqual([0xff, 0xd8]);
    expect([px.width, px.height, result.degraded]).toEqual([200, 864, false]);
    expect(distance(px.at(100, 400), '#2b7fd4')).toBeLessThan(24);
    expect(distance(px.at(40, 200), '#ffffff')).toBeLessThan(24);
    expect(distance(px.at(160, 200), '#000000')).toBeLessThan(24);
  });

  it('falls back to the fill when the backdrop bytes do not decode', async () => {
    const drawing = { id: 'd3', hasBackdrop: true, background: 'sky', width: 30, height: 30 };
    const result = await renderInPage('png', drawing, [], [1, 2, 3]);
    expect(result.degraded).toBe(true);
    expect((await pixels(result.bytes)).at(15, 15)).toBe('#ddedfb');
  });
});
