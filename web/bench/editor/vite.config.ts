// Builds the editor parts benchmark page (bench/editor_parts.sh) with the pages' own packages.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  base: './',
  logLevel: 'warn',
  build: { modulePreload: { polyfill: false }, chunkSizeWarningLimit: 4096 },
});
