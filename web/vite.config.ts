import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { kelpaMigrations } from './domain/migrations/vitePlugin.js';
import { kelpaIconFont } from './platform/theme/icon-font/vitePlugin.js';
import { codemirrorWrapGapHeights } from './components/editor/view-patch/vitePlugin.js';

const root = fileURLToPath(new URL('.', import.meta.url));
const page = (name: string) => fileURLToPath(new URL(name, import.meta.url));

// The host serves this build from kelpa://localhost/ under a content-security policy that
// forbids inline scripts, so nothing may be inlined into the pages: no module-preload polyfill.
export default defineConfig({
  root,
  base: '/',
  // "virtual:kelpa-migrations": the pages' migration list, generated from the host's SQL files.
  // "virtual:kelpa-icon-font": the icon font, cut down to the glyphs the code names.
  // The editor view's heights of long wrapped lines are corrected (components/editor/view-patch).
  plugins: [react(), kelpaMigrations(page('../src/lib/migrations')), kelpaIconFont(), codemirrorWrapGapHeights()],
  // The SQLite WebAssembly package finds its .wasm file next to its own module; pre-bundling it
  // for the dev server would move the module away from the file. The dev server's bundle of the
  // editor view gets the same correction as the build.
  optimizeDeps: { exclude: ['@sqlite.org/sqlite-wasm'], rolldownOptions: { plugins: [codemirrorWrapGapHeights()] } },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    // The main chunk carries React, the component library and both text resources.
    chunkSizeWarningLimit: 1024,
    rolldownOptions: {
      // The pages' own modules run nothing when they load but what their exports do (and their
      // style sheets), so a folder's index file brings in only what is used from it: a note
      // window does not load the main window's screens because one of their folders also holds
      // the title bar. The entry scripts, style sheets and packages keep their side effects.
      treeshake: {
        moduleSideEffects: [
          { test: /\.css$/, sideEffects: true },
          { test: /[\\/]web[\\/]app[\\/](main|capture)\.tsx$/, sideEffects: true },
          { test: /[\\/]web[\\/]app[\\/]entry[\\/]idleCallbacks\.ts$/, sideEffects: true },
          { test: /[\\/]web[\\/](app|components|domain|feature|platform|stores|locales)[\\/].*\.tsx?$/, sideEffects: false },
        ],
      },
      input: {
        index: page('index.html'),
        capture: page('capture.html'),
      },
    },
  },
  test: {
    include: [
      'app/**/*.test.{ts,tsx}',
      'platform/**/*.test.{ts,tsx}',
      'locales/**/*.test.{ts,tsx}',
      'domain/**/*.test.ts',
      'feature/**/*.test.ts',
      'stores/**/*.test.ts',
      'components/**/*.test.{ts,tsx}',
      'test/**/*.test.{ts,tsx}',
    ],
    environment: 'node',
    // A test's time limit only guards against a hang: speed is measured by the benchmarks, and a
    // test that is merely slow on a busy machine (the suites run side by side) must not fail.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // The same for the waits on a condition (vi.waitFor, expect.poll).
    expect: { poll: { timeout: 120_000 } },
    setupFiles: ['test/waitGuard.ts'],
    // The test command runs this suite beside the desktop and browser tests: half the cores.
    maxWorkers: '50%',
  },
});
