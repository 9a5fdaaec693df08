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
  click(element) { return this.cmd('POST', `/element/${element}/click`, {}); }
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
