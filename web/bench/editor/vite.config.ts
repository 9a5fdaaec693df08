// Builds the editor parts benchmark page (bench/editor_parts.sh) with the pages' own packages.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { kelpaIconFont } from '../../platform/theme/icon-font/vitePlugin.js';

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  base: './',
  logLevel: 'warn',
  // The editor's pieces draw their icons with the pages' icon font.
  plugins: [kelpaIconFont()],
  build: { modulePreload: { polyfill: false }, chunkSizeWarningLimit: 4096 },
});
