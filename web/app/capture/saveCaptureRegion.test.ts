// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeHost, HostFailure } from '../../platform/host/testing/fakeHost';
import { saveCaptureRegion } from './saveCaptureRegion';

const ID = '0b5e3c1a-7a39-4f53-9d8e-3f0f2b7c9a11';
const ARGS = { srcPath: '/d/capture-tmp/2026-12-14_02-10-00.png', x: 10, y: 20, width: 300, height: 200, drawingId: ID };

let host: FakeHost | undefined;

afterEach(() => {
  host?.uninstall();
  host = undefined;
  vi.restoreAllMocks();
});

describe('saveCaptureRegion', () => {
  it('sends exactly the crop keys and answers the host unchanged', async () => {
    host = new FakeHost('capture').on('save_capture_region', (args) => ({
      path: `/d/drawings/${String(args['drawingId'])}.png`,
      width: 300,
      height: 200,
    }));
    await expect(saveCaptureRegion(ARGS)).resolves.toEqual({ path: `/d/drawings/${ID}.png`, width: 300, height: 200 });
    expect(host.requests.map((r) => [r.cmd, r.args])).toEqual([['save_capture_region', ARGS]]);
  });

  it.each([
    ['a forward-slash path of the drawing', `/home/u/.local/share/com.kelpa.desktop/drawings/${ID}.png`, false],
    ['a backslash path of the drawing', `C:\\Users\\u\\drawings\\${ID}.png`, false],
    ['another file name', '/home/u/.local/share/com.kelpa.desktop/drawings/other.png', true],
    ['another folder layout', `/tmp/${ID}.png.tmp`, true],
  ])('%s: disagreement logged %s', async (_name, path, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    host = new FakeHost('capture').on('save_capture_region', () => ({ path, width: 300, height: 200 }));
    await expect(saveCaptureRegion(ARGS)).resolves.toEqual({ path, width: 300, height: 200 });
    expect(error.mock.calls.some((call) => String(call[0]).includes('D332'))).toBe(logged);
  });

  it('lets a failed crop reach the caller with the host text', async () => {
    host = new FakeHost('capture').on('save_capture_region', () => {
      throw new HostFailure('save: No space left on device');
    });
    await expect(saveCaptureRegion(ARGS)).rejects.toThrow('save: No space left on device');
  });
});
