// Builds the pages' component harnesses for the browser checks (e2e/annotationCanvas.mjs) with
// the pages' own packages.
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { kelpaIconFont } from '../../platform/theme/icon-font/vitePlugin.js';

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  base: './',
  logLevel: 'warn',
  // The canvas's controls draw their icons with the pages' icon font.
  plugins: [react(), kelpaIconFont()],
  build: {
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 4096,
    rolldownOptions: {
      input: { canvas: fileURLToPath(new URL('canvas.html', import.meta.url)) },
      // The build's plugin-timing report is noise in the browser test's output.
      checks: { pluginTimings: false },
    },
  },
});
