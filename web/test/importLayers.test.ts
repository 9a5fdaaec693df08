import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { importEdges, layerViolations, specifiersOf, violationOf, type ImportEdge } from './importLayers';

const webRoot = fileURLToPath(new URL('..', import.meta.url));
const file = (from: string, to: string): ImportEdge => ({ from, to, isPackage: false });
const pkg = (from: string, to: string): ImportEdge => ({ from, to, isPackage: true });

describe('the import-layer rule', () => {
  it.each([
    ['domain -> feature', file('domain/purge/purge.ts', 'feature/notes-crud/linkTables'), 'domain -> feature'],
    [
      'feature -> feature',
      file('feature/tags/tagsRepository.ts', 'feature/notes-crud/linkTables'),
      'feature -> feature: tags imports notes-crud',
    ],
    ['domain -> platform/host', file('domain/backup/backup.ts', 'platform/host/path'), 'domain -> platform/host'],
    ['domain -> the host client index', file('domain/backup/backup.ts', 'platform/host'), 'domain -> platform/host'],
    ['platform -> domain', file('platform/settings/keys.ts', 'domain/db'), 'platform -> domain'],
    ['feature -> screens', file('feature/tags/index.ts', 'components/tags/TagList'), 'feature -> screens'],
    ['feature -> stores', file('feature/windows/openEntityWindow.ts', 'stores/notes-store'), 'feature -> stores'],
    ['stores -> screens', file('stores/notes-store/createNotesStore.ts', 'components/shell'), 'stores -> screens'],
    ['domain -> React', pkg('domain/counts/store.ts', 'react'), 'domain never imports React'],
    ['domain -> the component library', pkg('domain/counts/store.ts', '@mantine/core'), 'domain never imports React'],
  ])('refuses %s', (_case, edge, reason) => {
    expect(violationOf(edge)).toContain(reason);
  });

  it.each([
    ['domain -> platform/adapter', file('domain/db/transaction.ts', 'platform/adapter/types')],
    ['domain -> domain', file('domain/purge/purge.ts', 'domain/links/linkTables')],
    ['feature -> domain', file('feature/tags/tagsRepository.ts', 'domain/links/linkTables')],
    ['feature -> its own module', file('feature/notes-crud/notesRepository.ts', 'feature/notes-crud/noteLinks')],
    ['feature -> platform/host', file('feature/windows/hostWindows.ts', 'platform/host')],
    ['screens -> feature', file('components/notes/NoteList.tsx', 'feature/notes-crud')],
    ['stores -> several features', file('stores/notes-store/createNotesStore.ts', 'feature/windows')],
    ['screens -> stores', file('components/shell/AppShell.tsx', 'stores/notes-store')],
    ['platform -> platform/host', file('platform/adapter/desktop.ts', 'platform/host/transport')],
    ['a test helper -> anything', file('test/sqlhost.ts', 'platform/adapter/desktop')],
    ['screens -> React', pkg('components/notes/NoteList.tsx', 'react')],
  ])('allows %s', (_case, edge) => {
    expect(violationOf(edge)).toBeNull();
  });

  it('reads static, side-effect and dynamic imports and re-exports, and skips comments', () => {
    const text = [
      "import type { A } from './a';",
      'import {',
      '  b,',
      "} from '../b';",
      "import './c.css';",
      "export * from './d';",
      "const e = await import('./e');",
      "// import { f } from './f';",
      "/* export { g } from './g'; */",
    ].join('\n');
    expect(specifiersOf(text)).toEqual(['./a', '../b', './c.css', './d', './e']);
  });
});

describe('the pages', () => {
  it('import along their layers', () => {
    const edges = importEdges(webRoot);
    expect(edges.length).toBeGreaterThan(100);
    expect(layerViolations(edges)).toEqual([]);
  });
});
