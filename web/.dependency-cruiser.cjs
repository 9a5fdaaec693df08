// The import layers of the pages, checked by dependency-cruiser (`npm run lint`):
//   platform  <-  domain (no React)  <-  feature (no React)  <-  stores  <-  screens (components, app)
// A module imports only from its own layer or the ones below it; a feature module imports no other
// feature module (what two features share lives in domain); domain reaches the host only through
// the platform adapter. Inside components/, the screens share kits (kit/, list-place/, menus/)
// and no folders import one another in a cycle. Folders outside the layers (test, bench, e2e,
// locales, the configuration) are not checked.

/** Screen folders that still import another screen folder, and which. No other pair may appear. */
const SCREEN_IMPORTS = {
  'capture-overlay': ['annotation'],
  colors: ['tags'],
  'drawing-actions': ['drawing-windows', 'drawings-section', 'selection'],
  'drawing-close': ['selection'],
  'drawing-panel': ['annotation', 'drawing-actions', 'drawing-toolbar', 'drawing-windows'],
  'drawing-toolbar': ['annotation'],
  'drawings-place': ['drawing-actions', 'filters', 'notes', 'place', 'selection'],
  'drawings-section': ['selection'],
  editor: ['selection', 'task-picker', 'tasks'],
  'list-place': ['filters', 'place'],
  notes: ['filters', 'place', 'selection'],
  place: ['filters'],
  places: ['drawings-place', 'notes', 'place', 'selection', 'tasks'],
  settings: ['drawings-section', 'shortcuts'],
  shell: ['colors', 'drawings-place', 'filters', 'places', 'settings', 'tabs', 'tags', 'tasks', 'workspace-keys', 'zone'],
  tabs: ['drawing-windows', 'selection'],
  tasks: ['place', 'selection', 'task-picker'],
  'unstored-text': ['selection'],
  'workspace-keys': ['place'],
  zone: ['drawing-panel', 'editor', 'tabs'],
};

const KITS = ['kit', 'list-place', 'menus'];

const screenRules = Object.entries(SCREEN_IMPORTS).map(([from, allowed]) => ({
  name: `screen-imports-${from}`,
  comment: `components/${from} imports only itself, the kits and: ${allowed.join(', ')}`,
  severity: 'error',
  from: { path: `^components/${from}/` },
  to: { path: '^components/[^/]+/', pathNot: `^components/(${[from, ...KITS, ...allowed].join('|')})/` },
}));

const unlisted = Object.keys(SCREEN_IMPORTS).concat(KITS);

module.exports = {
  forbidden: [
    {
      name: 'platform-imports-below',
      comment: 'platform imports nothing above it',
      severity: 'error',
      from: { path: '^platform/' },
      to: { path: '^(domain|feature|stores|components|app)/' },
    },
    {
      name: 'domain-imports-below',
      comment: 'domain imports nothing above it; shared helpers live in domain',
      severity: 'error',
      from: { path: '^domain/' },
      to: { path: '^(feature|stores|components|app)/' },
    },
    {
      name: 'domain-through-the-adapter',
      comment: 'domain reaches the host through the platform adapter',
      severity: 'error',
      from: { path: '^domain/' },
      to: { path: '^platform/host/' },
    },
    {
      name: 'domain-without-react',
      comment: 'domain never imports React',
      severity: 'error',
      from: { path: '^domain/' },
      to: { path: '(^|/)node_modules/((@types/)?(react|react-dom)|@mantine/[^/]+)/' },
    },
    {
      name: 'feature-imports-below',
      comment: 'feature imports nothing above it',
      severity: 'error',
      from: { path: '^feature/' },
      to: { path: '^(stores|components|app)/' },
    },
    {
      name: 'feature-alone',
      comment: 'a feature module imports no other feature module; what they share lives in domain',
      severity: 'error',
      from: { path: '^feature/([^/]+)/' },
      to: { path: '^feature/', pathNot: '^feature/$1/' },
    },
    {
      name: 'stores-imports-below',
      comment: 'stores import nothing above them',
      severity: 'error',
      from: { path: '^stores/' },
      to: { path: '^(components|app)/' },
    },
    {
      name: 'kits-and-screens',
      comment: 'a screen folder imports only itself and the kits',
      severity: 'error',
      from: { path: '^components/([^/]+)/', pathNot: `^components/(${unlisted.join('|')})/` },
      to: { path: '^components/[^/]+/', pathNot: `^components/($1|${KITS.join('|')})/` },
    },
    ...screenRules,
    {
      name: 'no-screen-folder-cycle',
      comment: 'the screen folders import one another in no cycle',
      severity: 'error',
      scope: 'folder',
      from: { path: '^components/' },
      to: { circular: true },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    exclude: { path: '(^|/)(dist|test-results)/' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
    enhancedResolveOptions: { extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'] },
    combinedDependencies: false,
  },
};
