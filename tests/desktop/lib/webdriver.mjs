// A small W3C WebDriver client over fetch, enough to drive the program's web views.
import { HANG_MS } from './wait.mjs';
export class WebDriverError extends Error {
  constructor(status, body) {
    const value = body?.value ?? {};
    super(`${value.error ?? 'webdriver error'} (${status}): ${value.message ?? JSON.stringify(body)}`);
    this.code = value.error;
  }
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, capabilities) {
    const body = await request(base, 'POST', '/session', { capabilities });
    return new Session(base, body.value.sessionId);
  }

  async cmd(method, path, payload) {
    const body = await request(this.base, method, `/session/${this.id}${path}`, payload);
    return body.value;
  }

  url() { return this.cmd('GET', '/url'); }
  navigate(url) { return this.cmd('POST', '/url', { url }); }
  title() { return this.cmd('GET', '/title'); }
  windowHandle() { return this.cmd('GET', '/window'); }
  windowHandles() { return this.cmd('GET', '/window/handles'); }
  switchTo(handle) { return this.cmd('POST', '/window', { handle }); }
  rect() { return this.cmd('GET', '/window/rect'); }
  setRect(rect) { return this.cmd('POST', '/window/rect', rect); }
  timeouts(t) { return this.cmd('POST', '/timeouts', t); }
  execute(script, ...args) { return this.cmd('POST', '/execute/sync', { script, args }); }
  executeAsync(script, ...args) { return this.cmd('POST', '/execute/async', { script, args }); }
  // The first element matching `css`, as a WebDriver element reference, once there is one: a page
  // on a busy machine may not have drawn it yet when the step before it ends.
  async find(css) {
    const end = Date.now() + HANG_MS;
    for (;;) {
      try {
        const value = await this.cmd('POST', '/element', { using: 'css selector', value: css });
        return Object.values(value)[0];
      } catch (e) {
        if (e.code !== 'no such element' || Date.now() > end) throw e;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  // Waits until the element is where a press would land: WebDriver (or xdotool) reads its place
  // and presses later, and on a busy machine a dialog still sliding in, a field the bar is still
  // laying out or an overlay still fading out would take the press in between. Answers the centre
  // of its first box, in the page's coordinates, once it has stayed put, unanimated and on top
  // there for a few frames; at the latest when a user would have given up, with the state seen last.
  async whenStill(element) {
    const end = Date.now() + HANG_MS;
    for (;;) {
      let seen;
      try {
        seen = await this.executeAsync(STILL_TARGET, { [ELEMENT_KEY]: element });
      } catch (e) {
        // A page that cannot answer (no frames drawn in a hidden window) is not waited for.
        if (e.code === 'stale element reference') throw e;
        return { state: 'unknown' };
      }
      if (seen.state === 'still' || seen.state === 'offscreen' || seen.state === 'gone' || Date.now() > end) return seen;
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  // Where a press on the first element matching `css` lands, once it stays there (see whenStill):
  // the centre of its first box, in the page's coordinates.
  async pointAt(css) {
    for (;;) {
      try {
        const seen = await this.whenStill(await this.find(css));
        if (seen.state !== 'gone') return { x: seen.x, y: seen.y };
      } catch (e) {
        if (e.code !== 'stale element reference') throw e;
      }
    }
  }
  // Clicks the element as a user would: once it is still where the click lands (see whenStill).
  // An element the page has taken out meanwhile is reported as stale, as WebDriver would.
  async click(element) {
    const seen = await this.whenStill(element);
    if (seen.state === 'gone') throw new WebDriverError(404, { value: { error: 'stale element reference', message: 'no longer in the page' } });
    return this.cmd('POST', `/element/${element}/click`, {});
  }
  // Clicks the element `locate` answers (a WebDriver element reference). A page may draw the
  // element again between the find and the click: the new one is found and clicked.
  async clickWhere(locate) {
    const end = Date.now() + HANG_MS;
    for (;;) {
      const element = await locate();
      try {
        return await this.click(element);
      } catch (e) {
        if (e.code !== 'stale element reference' || Date.now() > end) throw e;
      }
    }
  }
  // Clicks the first element matching `css`, once there is one (see clickWhere).
  clickOn(css) { return this.clickWhere(() => this.find(css)); }
  sendKeys(element, text) { return this.cmd('POST', `/element/${element}/value`, { text }); }
  delete() { return request(this.base, 'DELETE', `/session/${this.id}`).catch(() => undefined); }

  // Waits until `script` (sync) answers a truthy value.
  async waitFor(script, { timeoutMs = HANG_MS, intervalMs = 100, args = [] } = {}) {
    const end = Date.now() + timeoutMs;
    let last;
    for (;;) {
      try {
        last = await this.execute(script, ...args);
        if (last) return last;
      } catch (e) {
        last = e;
      }
      if (Date.now() > end) throw new Error(`timed out waiting for ${script} (last: ${last})`);
      await new Promise((r) => setTimeout(r, intervalMs));
    }
  }
}

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

// Answers whether the element (argument 0) stays still, drawn, unanimated and on top at the centre
// of its first box over four frames, as { state, x, y }: 'still', 'moving', 'hidden' (no size),
// 'covered', 'offscreen' (outside the view: WebDriver scrolls it in itself) or 'gone' (no longer in
// the page).
const STILL_TARGET = `
  const [element, done] = arguments;
  const transitioning = () => {
    for (let node = element; node !== null; node = node.parentElement) {
      if (node.getAnimations().some((a) => a.playState === 'running' && a instanceof CSSTransition)) return true;
    }
    return false;
  };
  const look = () => {
    if (!element.isConnected) return { state: 'gone' };
    const box = element.getClientRects()[0];
    if (!box || box.width === 0 || box.height === 0) return { state: 'hidden' };
    const x = Math.round(box.left + box.width / 2);
    const y = Math.round(box.top + box.height / 2);
    if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) return { state: 'offscreen', x, y };
    if (transitioning()) return { state: 'moving', x, y };
    const hit = document.elementFromPoint(x, y);
    if (hit === null || !(element === hit || element.contains(hit))) return { state: 'covered', x, y };
    return { state: 'still', x, y, box: [box.left, box.top, box.width, box.height].join(',') };
  };
  const seen = [];
  const frame = () => {
    const now = look();
    seen.push(now);
    if (now.state !== 'still') return done(now);
    if (seen.length < 4) return requestAnimationFrame(frame);
    done(seen.every((s) => s.box === now.box) ? now : { ...now, state: 'moving' });
  };
  requestAnimationFrame(frame);`;

async function request(base, method, path, payload) {
  const res = await fetch(base + path, {
    method,
    headers: payload === undefined ? {} : { 'content-type': 'application/json' },
    body: payload === undefined ? undefined : JSON.stringify(payload),
  });
  const text = await res.text();
  let body;
  try {
    body = text ? JSON.parse(text) : {};
  } catch {
    body = { value: { message: text } };
  }
  if (!res.ok) throw new WebDriverError(res.status, body);
  return body;
}
