import { afterEach, describe, expect, it, vi } from 'vitest';
import { ICON_FONT_FAMILY, iconFontReady, installIconFont } from './iconFont';

/** A face as the font loading interface makes one; `load` waits until the test settles it. */
class FakeFace {
  static made: FakeFace[] = [];
  settle: (outcome: Error | null) => void = () => undefined;
  readonly load = vi.fn(
    () =>
      new Promise<FakeFace>((resolve, reject) => {
        this.settle = (outcome) => (outcome === null ? resolve(this) : reject(outcome));
      }),
  );
  constructor(
    readonly family: string,
    readonly source: string,
    readonly descriptors: FontFaceDescriptors,
  ) {
    FakeFace.made.push(this);
  }
}

function fontSet() {
  const added: unknown[] = [];
  return { added, fonts: { add: (face: unknown) => added.push(face) } as unknown as FontFaceSet };
}

afterEach(() => {
  vi.unstubAllGlobals();
  FakeFace.made = [];
});

describe('the icon font', () => {
  it('is added to a page once, blocking, with the weight axis, and loaded once', async () => {
    vi.stubGlobal('FontFace', FakeFace);
    const { added, fonts } = fontSet();
    expect(installIconFont(fonts)).toBe(installIconFont(fonts));
    let ready = false;
    const first = iconFontReady(fonts).then(() => (ready = true));
    void iconFontReady(fonts);
    expect(added).toHaveLength(1);
    const face = FakeFace.made[0]!;
    expect([face.family, face.descriptors]).toEqual([ICON_FONT_FAMILY, { style: 'normal', weight: '100 700', display: 'block' }]);
    expect(face.source).toMatch(/^url\(".+\.woff2"\) format\("woff2-variations"\)$/);
    expect(face.load).toHaveBeenCalledTimes(1);
    await Promise.resolve();
    expect(ready).toBe(false);
    face.settle(null);
    await first;
    expect(ready).toBe(true);
  });

  it('is ready, logged, when its file cannot be loaded', async () => {
    vi.stubGlobal('FontFace', FakeFace);
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { fonts } = fontSet();
    const ready = iconFontReady(fonts);
    FakeFace.made[0]!.settle(new Error('network'));
    await expect(ready).resolves.toBeUndefined();
    expect(log).toHaveBeenCalledWith('[theme] the icon font failed to load', expect.any(Error));
    log.mockRestore();
  });
});
