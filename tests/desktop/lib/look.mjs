// How a test looks at a screen: the page's language and colour scheme switched as the settings and
// another window would, and screenshots kept in KELPA_SHOTS=<folder> when it is set.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterRender } from './wait.mjs';

/** Switches the page's language and colour scheme as the settings and another window would. */
export async function setLook(app, language, scheme) {
  await app.session.executeAsync(
    `const [scheme, lang, done] = arguments;
     localStorage.setItem('kelpa-color-scheme', scheme);
     window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa-color-scheme', newValue: scheme, storageArea: localStorage }));
     window.__kelpaDev.changeLanguage(lang).then(() => done(true), () => done(false));`,
    scheme,
    language,
  );
  await app.session.waitFor(
    "return document.documentElement.getAttribute('data-mantine-color-scheme') === arguments[0] && document.documentElement.lang === arguments[1]",
    { args: [scheme, language] },
  );
  await afterRender(app);
}

/** Keeps a screenshot of the current window as `<name>.png` in KELPA_SHOTS, when it is set. */
export async function shoot(app, name) {
  const folder = process.env.KELPA_SHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  await app.session.waitFor("return document.fonts.status === 'loaded'");
  await afterRender(app);
  writeFileSync(path.join(folder, `${name}.png`), Buffer.from(await app.session.cmd('GET', '/screenshot'), 'base64'));
}
