// Waiting in the desktop tests: polling a check until it answers something truthy, and the page's
// next render. `sleep` is the pause between two polls.

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * How long a wait goes on before it calls the condition lost. It guards against a hang and says
 * nothing about how fast the machine is: on a busy machine a page may take half a minute to boot,
 * and a wait must not turn that into a failure.
 */
export const HANG_MS = 120_000;

/** Polls `check` every 100 ms; answers its first truthy value, or fails naming `what` after the limit. */
export async function waitUntil(check, what, timeoutMs = HANG_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/**
 * Waits until the page of `app`'s current window has rendered what its last changes scheduled: two
 * animation frames, so the effects of the last render and the render they caused are on the screen.
 */
export async function afterRender(app) {
  await app.session.executeAsync('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));');
}
