// Vite plugin serving the module "virtual:kelpa-icon-font", the address of the icon font. A build
// cuts the full font down to the glyphs the pages' code names (./iconGlyphs.ts) and writes that
// file among the assets; the dev server and the tests serve the full font as it is.

import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { collectIconGlyphs } from './iconGlyphs.js';
import { subsetIconFont } from './subsetIconFont.js';

const ICON_FONT_MODULE_ID = 'virtual:kelpa-icon-font';
const RESOLVED_ID = `\0${ICON_FONT_MODULE_ID}`;

export interface IconFontOptions {
  /** The absolute path of the full variable font (WOFF2). */
  readonly fullFont: string;
  /** The absolute paths of the folders whose code names glyphs. */
  readonly sourceFolders: readonly string[];
}

export function kelpaIconFont({ fullFont, sourceFolders }: IconFontOptions): Plugin {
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
      if (!building) return `export { default } from ${JSON.stringify(`${fullFont}?url`)};\n`;
      const subset = await subsetIconFont(readFileSync(fullFont), collectIconGlyphs(sourceFolders), 'woff2');
      const hash = createHash('sha256').update(subset).digest('hex').slice(0, 10);
      const fileName = `assets/icons-${hash}.woff2`;
      this.emitFile({ type: 'asset', fileName, source: subset });
      return `export default ${JSON.stringify(`/${fileName}`)};\n`;
    },
  };
}
