import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildDrawingScene } from './scene';
import { compositeDrawingPng, flattenCaptureDraftPng, renderThumbnailJpeg } from './composite';
import { cropToCanvas, firstInkToken, inkForRegion } from './ink';
import { NapiSurface, decodePixels, napiCanvasServices } from './testing/napiCanvasServices';

const DIR = '/data/drawings';

afterEach(() => {
  vi.restoreAllMocks();
});

/** A PNG of the given size, one colour on the left half and another on the right. */
async function twoToneBackdrop(width: number, height: number, left: string, right: string): Promise<Uint8Array> {
  const surface = new NapiSurface(width, height);
  surface.ctx.fillStyle = left;
  surface.ctx.fillRect(0, 0, width / 2, height);
  surface.ctx.fillStyle = right;
  surface.ctx.fillRect(width / 2, 0, width / 2, height);
  return surface.toPng();
}

function filesAdapter(files: Record<string, Uint8Array>) {
  return {
    readFile: async (path: string) => {
      const bytes = files[path];
      if (bytes === undefined) throw new Error(`no such file: ${path}`);
      return bytes;
    },
  };
}

async function pixelsOf(bytes: Uint8Array) {
  const { data, width, height } = await decodePixels(bytes);
  const at = (x: number, y: number): string => {
    const o = (y * width + x) * 4;
    return '#' + [data[o], data[o + 1], data[o + 2]].map((v) => (v ?? 0).toString(16).padStart(2, '0')).join('');
  };
  return { width, height, at };
}

/** Channel-wise distance of two "#rrggbb" colours, for lossy encodings. */
function distance(a: string, b: string): number {
  let max = 0;
  for (let i = 1; i < 7; i += 2) max = Math.max(max, Math.abs(parseInt(a.slice(i, i + 2), 16) - parseInt(b.slice(i, i + 2), 16)));
  return max;
}

const LIGHT = { mode: 'light', defaultInkToken: 'ink-dark' } as const;

const rect = {
  id: 'r',
  geometry: { kind: 'rect', x: 20, y: 20, w: 60, h: 40 },
  style: { colorToken: 'coral', strokeWidth: 4 },
  text: null,
};

describe('compositeDrawingPng', () => {
  it('draws the backdrop stretched, the stroke, and its halo in the default ink around it', async () => {
    const drawing = { id: 'd1', hasBackdrop: true, background: 'default', width: 100, height: 80 };
    const adapter = filesAdapter({ [`${DIR}/d1.png`]: await twoToneBackdrop(50, 40, '#2040a0', '#a0e020') });
    const result = await compositeDrawingPng(drawing, [rect], adapter, LIGHT, napiCanvasServices, DIR);
    expect(result.degraded).toBe(false);
    const px = await pixelsOf(result.bytes);
    expect([px.width, px.height]).toEqual([100, 80]);
    expect(px.at(5, 5)).toBe('#2040a0'); // backdrop, left half, scaled up
    expect(px.at(95, 75)).toBe('#a0e020');
    expect(px.at(50, 20)).toBe('#e2603f'); // on the stroke
    expect(px.at(50, 17)).toBe('#1c1b20'); // halo: 2 px beyond the 4 px stroke's edge
    expect(px.at(50, 23)).toBe('#1c1b20');
    expect(px.at(70, 40)).toBe('#a0e020'); // inside the box: nothing filled
  });

  it('fills a drawing without backdrop in its colour for the mode and halos ink in the other ink', async () => {
    const drawing = { id: 'd2', hasBackdrop: false, background: 'mint', width: 60, height: 40 };
    const line = {
      id: 'l',
      geometry: { kind: 'line', x1: 0, y1: 20, x2: 60, y2: 20 },
      style: { colorToken: 'ink-light', strokeWidth: 2, halo: true },
      text: null,
    };
    const result = await compositeDrawingPng(
      drawing,
      [line],
      filesAdapter({}),
      { mode: 'dark', defaultInkToken: 'ink-light' },
      napiCanvasServices,
      null,
    );
    const px = await pixelsOf(result.bytes);
    expect(result.degraded).toBe(false);
    expect(px.at(30, 5)).toBe('#1b362b');
    expect(px.at(30, 20)).toBe('#ececef');
    expect(px.at(30, 17)).toBe('#1c1b20'); // halo width 6: 3 px either side
  });

  it('draws ellipses through their box, filled arrow heads and round-capped freehand strokes', async () => {
    const drawing = { id: 'd7', hasBackdrop: false, background: 'default', width: 200, height: 100 };
    const shapes = [
      {
        id: 'e',
        geometry: { kind: 'ellipse', x: 100, y: 10, w: -80, h: 40 },
        style: { colorToken: 'plum', strokeWidth: 4, halo: false },
        text: null,
      },
      {
        id: 'a',
        geometry: { kind: 'arrow', x1: 110, y1: 50, x2: 190, y2: 50 },
        style: { colorToken: 'teal', strokeWidth: 4, halo: false },
        text: null,
      },
      {
        id: 'f',
        geometry: {
          kind: 'freehand',
          points: [
            [20, 80],
            [60, 80],
            [60, 95],
          ],
        },
        style: { colorToken: 'moss', strokeWidth: 6, halo: false },
        text: null,
      },
      { id: 'p', geometry: { kind: 'freehand', points: [[150, 90]] }, style: { colorToken: 'cherry', strokeWidth: 6 }, text: null },
    ];
    const px = await pixelsOf((await compositeDrawingPng(drawing, shapes, filesAdapter({}), LIGHT, napiCanvasServices, null)).bytes);
    expect(px.at(20, 30)).toBe('#b048b8'); // the ellipse's left end: centre 60, radius 40
    expect(px.at(60, 30)).toBe('#f8f7fb'); // its middle stays empty
    expect(px.at(184, 50)).toBe('#14969b');
    expect(distance(px.at(181, 53), '#14969b')).toBeLessThan(8); // inside the head (12 long, ±5.2 wide at its base), beyond the 4 px line
    expect(px.at(181, 57)).toBe('#f8f7fb');
    expect(px.at(18, 80)).toBe('#6f9440'); // the round cap reaches past the first point
    expect(px.at(150, 90)).toBe('#f8f7fb'); // one point draws nothing
  });

  it('falls back to the fill and says degraded when the backdrop cannot be read', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const drawing = { id: 'd3', hasBackdrop: true, background: 'sky', width: 30, height: 30 };
    const corrupt = filesAdapter({ [`${DIR}/d3.png`]: new Uint8Array([1, 2, 3]) });
    for (const [adapter, dir, where] of [
      [filesAdapter({}), DIR, `${DIR}/d3.png`],
      [corrupt, DIR, `${DIR}/d3.png`],
      [filesAdapter({}), null, 'no drawings dir'],
    ] as const) {
      const result = await compositeDrawingPng(drawing, [], adapter, LIGHT, napiCanvasServices, dir);
      expect(result.degraded).toBe(true);
      expect((await pixelsOf(result.bytes)).at(15, 15)).toBe('#ddedfb');
      expect(warn).toHaveBeenLastCalledWith(
        `domain/drawingComposite: drawing d3 backdrop file is unreadable (${where}) — falling back to a fill`,
        expect.any(Error),
      );
    }
  });

  it('never reads a backdrop through an id that is not a plain file name', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const readFile = vi.fn(async () => new Uint8Array());
    const drawing = { id: '../notes', hasBackdrop: true, background: 'default', width: 10, height: 10 };
    const result = await compositeDrawingPng(drawing, [], { readFile }, LIGHT, napiCanvasServices, DIR);
    expect(result.degraded).toBe(true);
    expect(readFile).not.toHaveBeenCalled();
  });

  it('draws text lines with their halo, an empty line keeping its height', async () => {
    const drawing = { id: 'd4', hasBackdrop: false, background: 'default', width: 200, height: 140 };
    const text = {
      id: 't',
      geometry: { kind: 'text', x: 10, y: 10 },
      style: { colorToken: 'cherry', strokeWidth: 2, fontSize: 30 },
      text: '███\r\n\r\n███',
    };
    const px = await pixelsOf((await compositeDrawingPng(drawing, [text], filesAdapter({}), LIGHT, napiCanvasServices, null)).bytes);
    // Line 1's baseline at 10 + 24 = 34; line 3 two line heights (2 × 39) lower, at 112.
    expect(px.at(20, 30)).toBe('#d63b6e');
    expect(px.at(20, 108)).toBe('#d63b6e');
    expect(px.at(20, 70)).toBe('#f8f7fb');
  });
});

describe('renderThumbnailJpeg', () => {
  it('halves a drawing 1728 pixels high, strokes and all', async () => {
    const drawing = { id: 'd5', hasBackdrop: true, background: 'default', width: 400, height: 1728 };
    const backdrop = await twoToneBackdrop(400, 1728, '#ffffff', '#ffffff');
    const line = {
      id: 'l',
      geometry: { kind: 'line', x1: 0, y1: 800, x2: 400, y2: 800 },
      style: { colorToken: 'sky', strokeWidth: 20, halo: false },
      text: null,
    };
    const result = await renderThumbnailJpeg(
      drawing,
      [line],
      filesAdapter({ [`${DIR}/d5.png`]: backdrop }),
      LIGHT,
      napiCanvasServices,
      864,
      0.8,
      DIR,
    );
    const px = await pixelsOf(result.bytes);
    expect([px.width, px.height, result.degraded]).toEqual([200, 864, false]);
    expect(result.bytes[0]).toBe(0xff); // JPEG
    expect(distance(px.at(100, 400), '#2b7fd4')).toBeLessThan(24);
    // The 20 px stroke at y 800 becomes 10 px at y 400: rows 395 to 405.
    expect(distance(px.at(100, 397), '#2b7fd4')).toBeLessThan(24);
    expect(distance(px.at(100, 390), '#ffffff')).toBeLessThan(24);
  });

  it('decodes a backdrop once for repeated thumbnails of the same bytes, and afresh when the file changes', async () => {
    const services = { ...napiCanvasServices, decodeImageScaled: vi.fn(napiCanvasServices.decodeImageScaled) };
    const drawing = { id: 'd8', hasBackdrop: true, background: 'default', width: 40, height: 20 };
    const files = { [`${DIR}/d8.png`]: await twoToneBackdrop(40, 20, '#ff0000', '#ff0000') };
    const render = async () =>
      pixelsOf((await renderThumbnailJpeg(drawing, [], filesAdapter(files), LIGHT, services, 864, 0.9, DIR)).bytes);

    expect(distance((await render()).at(10, 10), '#ff0000')).toBeLessThan(24);
    expect(distance((await render()).at(10, 10), '#ff0000')).toBeLessThan(24);
    expect(services.decodeImageScaled).toHaveBeenCalledTimes(1);

    files[`${DIR}/d8.png`] = await twoToneBackdrop(40, 20, '#0000ff', '#0000ff');
    expect(distance((await render()).at(10, 10), '#0000ff')).toBeLessThan(24);
    expect(services.decodeImageScaled).toHaveBeenCalledTimes(2);
  });

  it('keeps a drawing 400 pixels high at its own size', async () => {
    const drawing = { id: 'd6', hasBackdrop: false, background: 'default', width: 300, height: 400 };
    const px = await pixelsOf((await renderThumbnailJpeg(drawing, [], filesAdapter({}), LIGHT, napiCanvasServices, 864, 0.8, null)).bytes);
    expect([px.width, px.height]).toEqual([300, 400]);
  });
});

describe('capture draft and ink', () => {
  it('flattens a capture draft over its decoded crop, or over the fill without backdrop', async () => {
    const frame = await napiCanvasServices.decodeImage(await twoToneBackdrop(200, 100, '#000000', '#ffffff'));
    const crop = cropToCanvas(napiCanvasServices, frame, { x: 90, y: 10, width: 20, height: 10 });
    const draft = { width: 20, height: 10, hasBackdrop: true, decodedBackdropCrop: crop.asImage(), background: 'default', annotations: [] };
    const withCrop = await pixelsOf(await flattenCaptureDraftPng(draft, LIGHT, napiCanvasServices));
    expect([withCrop.at(2, 5), withCrop.at(17, 5)]).toEqual(['#000000', '#ffffff']);
    const withoutCrop = await pixelsOf(
      await flattenCaptureDraftPng({ ...draft, hasBackdrop: false }, { ...LIGHT, mode: 'dark' }, napiCanvasServices),
    );
    expect(withoutCrop.at(10, 5)).toBe('#232229');
  });

  it('chooses ink from the region and from the first ink annotation', async () => {
    const frame = await napiCanvasServices.decodeImage(await twoToneBackdrop(200, 100, '#101010', '#f0f0f0'));
    expect(inkForRegion(napiCanvasServices, frame, { x: 0, y: 0, width: 80, height: 100 })).toBe('ink-light');
    expect(inkForRegion(napiCanvasServices, frame, { x: 120, y: 0, width: 80, height: 100 })).toBe('ink-dark');
    expect(inkForRegion(napiCanvasServices, null, { x: 0, y: 0, width: 10, height: 10 })).toBe('ink-dark');
    const styles = [
      { style: { colorToken: 'coral' } },
      { style: null },
      { style: { colorToken: 'ink-light' } },
      { style: { colorToken: 'ink-dark' } },
    ];
    expect(firstInkToken(styles)).toBe('ink-light');
    expect(firstInkToken(styles.slice(0, 2))).toBeNull();
  });
});

describe('buildDrawingScene', () => {
  it('resolves widths, heads and text lines at scale 1', () => {
    const scene = buildDrawingScene(
      { id: 'd', hasBackdrop: false, background: 'nope', width: 10, height: 10 },
      [
        { id: 'a1', geometry: { kind: 'arrow', x1: 0, y1: 0, x2: 0, y2: 50 }, style: { colorToken: 'teal', strokeWidth: 1 }, text: null },
        {
          id: 'a4',
          geometry: { kind: 'arrow', x1: 0, y1: 0, x2: 0, y2: 50 },
          style: { colorToken: 'teal', strokeWidth: 4, halo: false },
          text: null,
        },
        { id: 't', geometry: { kind: 'text', x: 0, y: 100 }, style: { colorToken: 'teal', strokeWidth: 1 }, text: 'a\r\nb' },
      ],
      LIGHT,
    );
    expect(scene.backdrop).toEqual({ kind: 'fill', color: '#f8f7fb' });
    const [a1, a4, t] = scene.shapes;
    const headLength = (shape: typeof a1) => (shape?.kind === 'arrow' ? 50 - shape.headPoints[1][1] : NaN);
    expect(headLength(a1)).toBeCloseTo(6 * Math.cos(Math.PI / 7));
    expect(headLength(a4)).toBeCloseTo(12 * Math.cos(Math.PI / 7));
    expect(a1?.kind === 'arrow' && a1.halo).toEqual({ color: '#1c1b20', width: 5 });
    expect(a4?.kind === 'arrow' && a4.halo).toBeNull();
    expect(t).toMatchObject({
      kind: 'text',
      baselineY: 116,
      fontSize: 20,
      lines: [
        { text: 'a', dy: 0 },
        { text: 'b', dy: 26 },
      ],
      halo: { width: 2 },
    });
  });
});
