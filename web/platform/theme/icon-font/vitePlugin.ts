// Vite plugin serving the module "virtual:kelpa-icon-font", the address of the icon font. A build
// cuts the full font down to the glyphs the pages' code names (./iconGlyphs.ts) and writes that
// file among the assets; the dev server and the tests serve the full font as it is.

import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { collectIconGlyphs } from './iconGlyphs.js';
import { subsetIconFont } from './subsetIconFont.js';

const ICON_FONT_MODULE_ID = 'virtual:kelpa-icon-font';
const RESOLVED_ID = `\0${ICON_FONT_MODULE_ID}`;

const webFolder = (relative: string) => fileURLToPath(new URL(`../../../${relative}`, import.meta.url));
/** The full variable font (WOFF2) the cut is made from. */
const FULL_FONT = webFolder(
  'node_modules/@fontsource-variable/material-symbols-rounded/files/material-symbols-rounded-latin-full-normal.woff2',
);
/** The folders whose code names glyphs. */
const SOURCE_FOLDERS = ['app', 'platform', 'domain', 'feature', 'stores', 'components'].map(webFolder);

/** The plugin of every build that includes the theme (the pages, the browser test's harness, the editor benchmark). */
export function kelpaIconFont(): Plugin {
  let building = false;
  return {
    name: 'kelpa-icon-font',
    configResolved(config) {
      building = config.command === 'build';
    },
    resolveId(id) {
      return id === ICON_FONT_MODULE_ID ? RESOLVED_ID : undefined;
    },
    async load(id) {
      if (id !== RESOLVED_ID) return undefined;
      if (!building) return `export { default } from ${JSON.stringify(`${FULL_FONT}?url`)};\n`;
      const subset = await subsetIconFont(readFileSync(FULL_FONT), collectIconGlyphs(SOURCE_FOLDERS), 'woff2');
      const reference = this.emitFile({ type: 'asset', name: 'icons.woff2', source: subset });
      return `export default import.meta.ROLLUP_FILE_URL_${reference};\n`;
    },
  };
}
