// The layers of the pages and the check that their imports point one way:
//   platform  <-  domain  <-  feature  <-  stores  <-  screens (components, app)
// A module imports only from its own layer or the ones below it; a feature module imports no other
// feature module (what two features share lives in domain; a store that brings several features
// together lives in stores); domain reaches the host only through
// the platform adapter, never through platform/host, and never imports React. Folders outside the
// layers (test, bench, e2e, locales, the configuration) are not checked.

import { readdirSync, readFileSync } from 'node:fs';
import * as path from 'node:path';

export type Layer = 'platform' | 'domain' | 'feature' | 'stores' | 'screens';

const RANK: Readonly<Record<Layer, number>> = { platform: 0, domain: 1, feature: 2, stores: 3, screens: 4 };

export interface Place {
  readonly layer: Layer;
  /** The folder right under the layer's: "host" in platform, the module's name in feature. */
  readonly part: string;
}

/** One import: `from` a file, `to` a path (both relative to the pages' root) or a package name. */
export interface ImportEdge {
  readonly from: string;
  readonly to: string;
  readonly isPackage: boolean;
}

/** Where a path relative to the pages' root sits among the layers; null outside them. */
export function placeOf(file: string): Place | null {
  const [top, part = ''] = file.split('/');
  switch (top) {
    case 'platform':
    case 'domain':
    case 'feature':
    case 'stores':
      return { layer: top, part };
    case 'components':
    case 'app':
      return { layer: 'screens', part };
    default:
      return null;
  }
}

const REACT_PACKAGE = /^(react|react-dom|@mantine\/[^/]+)(\/|$)/;

/** What is wrong with one import, or null. */
export function violationOf(edge: ImportEdge): string | null {
  const from = placeOf(edge.from);
  if (from === null) return null;
  if (edge.isPackage) {
    return from.layer === 'domain' && REACT_PACKAGE.test(edge.to) ? 'domain never imports React' : null;
  }
  const to = placeOf(edge.to);
  if (to === null) return null;
  if (RANK[to.layer] > RANK[from.layer]) return `${from.layer} -> ${to.layer}: a layer imports only from itself and the layers below`;
  if (from.layer === 'feature' && to.layer === 'feature' && from.part !== to.part) {
    return `feature -> feature: ${from.part} imports ${to.part}; what features share lives in domain`;
  }
  if (from.layer === 'domain' && to.layer === 'platform' && to.part === 'host') {
    return 'domain -> platform/host: domain reaches the host through the platform adapter';
  }
  return null;
}

/** "from imports to: why" for every import that breaks a rule. */
export function layerViolations(edges: readonly ImportEdge[]): string[] {
  const found: string[] = [];
  for (const edge of edges) {
    const why = violationOf(edge);
    if (why !== null) found.push(`${edge.from} imports ${edge.to}: ${why}`);
  }
  return found;
}

const SOURCE = /\.(ts|tsx|mts|js|jsx|mjs)$/;
const SKIPPED_FOLDERS = new Set(['node_modules', 'dist']);
const SPECIFIERS = [/\bfrom\s*['"]([^'"]+)['"]/g, /\bimport\s*['"]([^'"]+)['"]/g, /\bimport\(\s*['"]([^'"]+)['"]\s*\)/g];

/** The source text without comments (line comments only where a line starts with one). */
function withoutComments(text: string): string {
  return text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/^\s*\/\/.*$/gm, '');
}

/** The import specifiers of a source text, in order. */
export function specifiersOf(text: string): string[] {
  const code = withoutComments(text);
  const found: { at: number; specifier: string }[] = [];
  for (const pattern of SPECIFIERS) {
    for (const match of code.matchAll(pattern)) found.push({ at: match.index, specifier: match[1] as string });
  }
  return found.sort((a, b) => a.at - b.at).map((entry) => entry.specifier);
}

function sourceFiles(root: string, dir = ''): string[] {
  const files: string[] = [];
  for (const entry of readdirSync(path.join(root, dir), { withFileTypes: true })) {
    const relative = dir === '' ? entry.name : `${dir}/${entry.name}`;
    if (entry.isDirectory()) {
      if (!SKIPPED_FOLDERS.has(entry.name) && !entry.name.startsWith('.')) files.push(...sourceFiles(root, relative));
    } else if (SOURCE.test(entry.name)) {
      files.push(relative);
    }
  }
  return files;
}

/** Every import of every source file under `root` (the pages' root). */
export function importEdges(root: string): ImportEdge[] {
  const edges: ImportEdge[] = [];
  for (const file of sourceFiles(root)) {
    for (const specifier of specifiersOf(readFileSync(path.join(root, file), 'utf8'))) {
      if (specifier.startsWith('.')) {
        const to = path.posix.normalize(path.posix.join(path.posix.dirname(file), specifier));
        edges.push({ from: file, to, isPackage: false });
      } else {
        edges.push({ from: file, to: specifier, isPackage: true });
      }
    }
  }
  return edges;
}
