// Lint of the pages: ESLint's and typescript-eslint's recommended rules, the rules of hooks, and
// the import layers (platform <- domain <- feature <- stores <- screens; no feature module imports another;
// domain reaches the host only through the platform adapter and never imports React).
// test/importLayers.test.ts checks the same layers over the whole import graph.

import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

const SOURCES = '{ts,tsx,js,mjs}';
const MAX_DEPTH = 5;

/** "../" `depth` times, as a regular expression: from a file `depth` folders down to the pages' root. */
const up = (depth) => '\\.\\./'.repeat(depth);

const above = (depth, folders, message) => ({ regex: `^${up(depth)}(${folders.join('|')})(/|$)`, message });

/** The import rule of the files `depth` folders down in `layer`. */
function layerRule(layer, depth) {
  const patterns = [];
  const paths = [];
  if (layer === 'platform') {
    patterns.push(above(depth, ['domain', 'feature', 'stores', 'components', 'app'], 'platform imports nothing above it'));
  }
  if (layer === 'domain') {
    patterns.push(
      above(depth, ['feature', 'stores', 'components', 'app'], 'domain imports nothing above it; shared helpers live in domain'),
    );
    patterns.push(above(depth, ['platform/host'], 'domain reaches the host through the platform adapter'));
    patterns.push({ regex: '^@mantine/', message: 'domain never imports React' });
    paths.push({ name: 'react', message: 'domain never imports React' }, { name: 'react-dom', message: 'domain never imports React' });
  }
  if (layer === 'feature') {
    patterns.push(above(depth, ['stores', 'components', 'app'], 'feature imports nothing above it'));
    patterns.push(above(depth, ['feature'], 'a feature module imports no other feature module; what they share lives in domain'));
    if (depth >= 2) {
      patterns.push({
        regex: `^${up(depth - 1)}(?!\\.\\./)[^./]`,
        message: 'a feature module imports no other feature module; what they share lives in domain',
      });
    }
  }
  if (layer === 'stores') {
    patterns.push(above(depth, ['components', 'app'], 'stores import nothing above them'));
  }
  return ['error', { paths, patterns }];
}

function layerConfigs() {
  const configs = [];
  for (const layer of ['platform', 'domain', 'feature', 'stores']) {
    for (let depth = 1; depth <= MAX_DEPTH; depth += 1) {
      configs.push({
        files: [`${layer}/${'*/'.repeat(depth - 1)}*.${SOURCES}`],
        rules: { 'no-restricted-imports': layerRule(layer, depth) },
      });
    }
  }
  return configs;
}

export default defineConfig(
  { ignores: ['dist/', 'node_modules/'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  // The two classic rules of hooks. The plugin's compiler-oriented rules (refs read during render,
  // state set in effects) are left off: the list and zone components read measured layout through
  // refs on purpose, and those rules target the React Compiler, which these pages do not use.
  {
    plugins: { 'react-hooks': reactHooks },
    rules: { 'react-hooks/rules-of-hooks': 'error', 'react-hooks/exhaustive-deps': 'warn' },
  },
  {
    files: [`**/*.${SOURCES}`],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      // Pages run in the browser; tests, the benchmark, the browser-test scripts and the Vite
      // configuration run in Node.
      globals: { ...globals.browser, ...globals.node },
    },
    rules: {
      // Parameters a signature needs but a body does not use start with "_".
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
      '@typescript-eslint/consistent-type-imports': ['error', { fixStyle: 'inline-type-imports' }],
    },
  },
  layerConfigs(),
);
