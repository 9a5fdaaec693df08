import { describe, expect, it, vi } from 'vitest';

async function freshModule() {
  vi.resetModules();
  return import('./iconFont');
}

describe('iconFontReady', () => {
  it('asks for the icon face once and waits for it', async () => {
    const { iconFontReady } = await freshModule();
    let finish: (faces: FontFace[]) => void = () => undefined;
    const load = vi.fn(() => new Promise<FontFace[]>((resolve) => (finish = resolve)));
    const fonts = { load } as unknown as FontFaceSet;
    let ready = false;
    const first = iconFontReady(fonts).then(() => (ready = true));
    void iconFontReady(fonts);
    await Promise.resolve();
    expect(ready).toBe(false);
    expect(load).toHaveBeenCalledTimes(1);
    expect(load).toHaveBeenCalledWith("20px 'Kelpa Material Symbols'", '\ue5cd');
    finish([{} as FontFace]);
    await first;
    expect(ready).toBe(true);
  });

  it('resolves, logged, when the font cannot be loaded', async () => {
    const { iconFontReady } = await freshModule();
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const fonts = { load: () => Promise.reject(new Error('network')) } as unknown as FontFaceSet;
    await expect(iconFontReady(fonts)).resolves.toBeUndefined();
    expect(log).toHaveBeenCalledWith('[theme] the icon font failed to load', expect.any(Error));
    log.mockRestore();
  });
});
