// Builds the editor benchmark's bare CodeMirror view (bareEditor.ts) as one classic script, which
// the runner hands to the program's page through WebDriver.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

export default defineConfig({
  logLevel: 'warn',
  publicDir: false,
  build: {
    lib: {
      entry: fileURLToPath(new URL('bareEditor.ts', import.meta.url)),
      formats: ['iife'],
      name: 'kelpaBareEditorBundle',
      fileName: () => 'bareEditor.js',
    },
    emptyOutDir: true,
  },
});
