// vi.waitFor and expect.poll give up after one second unless told otherwise: on a busy machine (the
// suites run side by side) a condition can take longer without anything being wrong. Their limit,
// like a test's, only guards against a hang; a test that needs a shorter one says so.
import { vi } from 'vitest';

const HANG_MS = 120_000;
const waitFor = vi.waitFor.bind(vi);

vi.waitFor = ((callback, options) =>
  waitFor(callback, typeof options === 'number' ? options : { timeout: HANG_MS, ...options })) as typeof vi.waitFor;
