// Measures the contrast of what a page shows from its computed colours: every visible element with
// text of its own (and every icon glyph) against the colour behind it, the translucent layers and
// the opacity of its ancestors laid over each other. Disabled controls are left out, as the
// accessibility guidelines leave them out.

// Runs in the page: answers the elements below their least contrast (4.5:1 for text, 3:1 for large
// text and icon glyphs), worst first, with what was measured.
const SCAN = String.raw`
const parse = (text) => {
  let m = /^rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)$/.exec(text);
  if (m) return [+m[1], +m[2], +m[3], m[4] === undefined ? 1 : +m[4]];
  m = /^color\(srgb ([\d.e-]+) ([\d.e-]+) ([\d.e-]+)(?: \/ ([\d.]+))?\)$/.exec(text);
  if (m) return [m[1] * 255, m[2] * 255, m[3] * 255, m[4] === undefined ? 1 : +m[4]];
  return null;
};
const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3])).concat(1);
const lin = (c) => ((c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
const lum = (c) => 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
const ratio = (a, b) => { const x = lum(a), y = lum(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
const root = getComputedStyle(document.documentElement);
const base = parse(getComputedStyle(document.body).backgroundColor) ?? [0, 0, 0, 0];
// The window is transparent: what is under the islands is the theme's surface.
const surface = (() => { const probe = document.createElement('div'); probe.style.color = 'var(--kelpa-surface)'; document.body.append(probe); const c = parse(getComputedStyle(probe).color); probe.remove(); return c && c[3] > 0 ? c : [255, 255, 255, 1]; })();
// What is painted under the element's centre, from the element down (siblings laid under it, such
// as a segmented control's moving indicator, included); its ancestors where the point finds nothing.
const underneath = (el) => {
  const r = el.getBoundingClientRect();
  const stack = document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  const at = stack.indexOf(el);
  if (at >= 0) return stack.slice(at);
  const chain = [];
  for (let node = el; node && node.nodeType === 1; node = node.parentElement) chain.push(node);
  return chain;
};
const backdropOf = (el) => {
  const layers = [];
  for (const node of underneath(el)) {
    const c = parse(getComputedStyle(node).backgroundColor);
    if (c && c[3] > 0) { layers.push(c); if (c[3] >= 1) break; }
  }
  let colour = layers.length && layers[layers.length - 1][3] >= 1 ? layers.pop() : over(base, surface);
  for (let i = layers.length - 1; i >= 0; i--) colour = over(layers[i], colour);
  return colour;
};
const opacityOf = (el) => { let o = 1; for (let node = el; node && node.nodeType === 1; node = node.parentElement) o *= +getComputedStyle(node).opacity; return o; };
const visible = (el) => {
  const r = el.getBoundingClientRect();
  if (r.width < 1 || r.height < 1 || r.bottom <= 0 || r.right <= 0 || r.top >= innerHeight || r.left >= innerWidth) return false;
  const s = getComputedStyle(el);
  return s.visibility === 'visible' && s.display !== 'none';
};
const found = [];
// While a modal dialog is open, the page behind it lies under the dialog's overlay: what the user
// reads is the dialog.
const modal = [...document.querySelectorAll('[role=dialog][aria-modal=true]')].find(visible);
for (const el of (modal ?? document.body).querySelectorAll('*')) {
  if (['SCRIPT', 'STYLE', 'NOSCRIPT', 'svg', 'path', 'CANVAS', 'IMG'].includes(el.tagName)) continue;
  const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim() !== '');
  const icon = el.classList.contains('kelpa-ms');
  if (!own && !icon) continue;
  if (!visible(el)) continue;
  if (el.closest(':disabled, [data-disabled], [aria-disabled="true"], [data-kelpa-contrast-skip]')) continue;
  if (el.closest('.cm-placeholder') && el.closest('[data-editor-panel]') === null) continue;
  const style = getComputedStyle(el);
  const fg = parse(style.color);
  if (!fg) continue;
  const opacity = opacityOf(el);
  if (opacity === 0) continue;
  const bg = backdropOf(el);
  const seen = over([fg[0], fg[1], fg[2], fg[3] * opacity], bg);
  const size = parseFloat(style.fontSize);
  const bold = +style.fontWeight >= 700;
  const least = icon || size >= 24 || (bold && size >= 18.66) ? 3 : 4.5;
  const value = ratio(seen, bg);
  if (value + 1e-6 < least) {
    const text = icon ? 'icon U+' + el.textContent.codePointAt(0).toString(16) : el.textContent.trim().slice(0, 40);
    const where = (el.className && typeof el.className === 'string' ? el.className.split(' ').slice(0, 2).join('.') : el.tagName.toLowerCase());
    found.push({ text, where, ratio: Math.round(value * 100) / 100, least, colour: style.color, opacity: Math.round(opacity * 100) / 100, behind: 'rgb(' + bg.slice(0, 3).map(Math.round).join(', ') + ')' });
  }
}
return found.sort((a, b) => a.ratio - b.ratio);
`;

// Answers what SCAN finds once the page is at rest: no transition or finite animation running (a
// theme switch fades the colours, a dialog fades in) and two scans a poll apart finding the same.
// Endless animations (a loading spinner) do not hold the scan back.
export async function lowContrast(session) {
  await session.execute('window.__kelpaContrastScan = null;');
  const settled = await session.waitFor(
    `const found = (() => {${SCAN}})();
     const moving = document.getAnimations().some(
       (a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations !== Infinity,
     );
     const key = JSON.stringify(found);
     const same = !moving && window.__kelpaContrastScan === key;
     window.__kelpaContrastScan = moving ? null : key;
     return same ? { found } : null;`,
  );
  return settled.found;
}

// Sets the colour scheme (and the high-contrast variant) the way the page's own setting does. The
// colours change at once: what is measured is the scheme at rest, and a colour fading from the
// last scheme is no state of it (on a busy machine a scan once read a label halfway through such a
// fade, although no transition was reported running).
export async function setScheme(session, scheme, highContrast = false) {
  await session.execute(
    `const [scheme, more] = arguments;
     if (!document.getElementById('kelpa-contrast-still')) {
       const still = document.createElement('style');
       still.id = 'kelpa-contrast-still';
       still.textContent = '*, *::before, *::after { transition: none !important; }';
       document.head.append(still);
     }
     localStorage.setItem('kelpa-color-scheme', scheme);
     window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa-color-scheme', newValue: scheme, storageArea: localStorage }));
     if (more) document.documentElement.setAttribute('data-contrast', 'more');
     else document.documentElement.removeAttribute('data-contrast');`,
    scheme,
    highContrast,
  );
  await session.waitFor("return document.documentElement.getAttribute('data-mantine-color-scheme') === arguments[0]", { args: [scheme] });
}
