// Lint of the pages: ESLint's and typescript-eslint's recommended rules and the rules of hooks.
// The import layers are checked by dependency-cruiser (.dependency-cruiser.cjs), the second half
// of `npm run lint`.

import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

const SOURCES = '{ts,tsx,js,mjs,cjs}';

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
  // One tooltip everywhere: elements name themselves with tooltipProps (platform/theme) and the
  // page's tooltip layer shows it; neither the library's tooltip nor the engine's title tooltip.
  {
    files: ['**/*.tsx'],
    rules: {
      'no-restricted-imports': [
        'error',
        { paths: [{ name: '@mantine/core', importNames: ['Tooltip'], message: 'Use tooltipProps from platform/theme.' }] },
      ],
      'no-restricted-syntax': [
        'error',
        {
          selector: "JSXOpeningElement[name.name=/^[a-z]/] > JSXAttribute[name.name='title']",
          message: 'Use tooltipProps from platform/theme instead of a title tooltip.',
        },
      ],
    },
  },
);
