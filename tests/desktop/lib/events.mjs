// Events that reach a page: the page asks the host to listen (event.listen), and a collector in
// the page keeps every `kelpa:event` it receives until the test takes them.
import { HANG_MS } from './wait.mjs';

export async function listenTo(app, names) {
  await app.session.execute(`
    if (!window.__kelpaCollected) {
      window.__kelpaCollected = [];
      document.addEventListener('kelpa:event', (e) => window.__kelpaCollected.push(JSON.parse(e.detail)));
    }`);
  for (const event of names) {
    const r = await app.invoke('event.listen', { event });
    if (!r.ok) throw new Error(`event.listen ${event}: ${r.error}`);
  }
}

// The events received so far, oldest first; they are forgotten by the page.
export async function takeEvents(app) {
  return app.session.execute('return (window.__kelpaCollected || []).splice(0)');
}

// Waits until `count` events arrived (or `timeoutMs` passed) and takes them.
export async function waitForEvents(app, count, timeoutMs = HANG_MS) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const n = await app.session.execute('return (window.__kelpaCollected || []).length');
    if (n >= count) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return takeEvents(app);
}
