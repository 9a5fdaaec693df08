import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { codemirrorWrapGapHeights, correctedViewModule } from './vitePlugin';

const require = createRequire(import.meta.url);
const viewDist = dirname(require.resolve('@codemirror/view'));
const viewModules = ['index.js', 'index.cjs'].map((name) => join(viewDist, name));

describe('the corrections of long wrapped lines', () => {
  it.each(viewModules)('is corrected once in the installed editor view (%s)', (file) => {
    const code = readFileSync(file, 'utf8');
    const corrected = correctedViewModule(code);
    expect(corrected).not.toContain('estimate = measured.hasGap(offset, offset + this.length);');
    expect(corrected).toContain('let margin = wrapping ? 2500 /* LG.MarginWrap */');
    expect(corrected.length).toBe(code.length - 'measured.hasGap(offset, offset + this.length)'.length + 'false'.length - 1);
  });

  it('stops the build when the rule is not there once', () => {
    const rule = 'estimate = measured.hasGap(offset, offset + this.length);';
    const margin = 'let margin = wrapping ? 10000 /* LG.MarginWrap */ : 2000 /* LG.Margin */';
    expect(() => correctedViewModule('export const nothing = 1;')).toThrow(/height rule .* not found once/);
    expect(() => correctedViewModule(`${rule}\n${rule}\n${margin}`)).toThrow(/height rule .* not found once/);
    expect(() => correctedViewModule(rule)).toThrow(/margin .* not found once/);
    expect(correctedViewModule(`${rule}\n${margin}`)).toBe(
      'estimate = false;\nlet margin = wrapping ? 2500 /* LG.MarginWrap */ : 2000 /* LG.Margin */',
    );
  });

  it('touches the editor view alone', () => {
    const plugin = codemirrorWrapGapHeights();
    const transform = plugin.transform as (code: string, id: string) => { code: string } | undefined;
    expect(transform('const a = 1;', '/x/node_modules/@codemirror/state/dist/index.js')).toBeUndefined();
    expect(transform(readFileSync(viewModules[0]!, 'utf8'), `${viewModules[0]!}?v=1`)?.code).toContain('estimate = false;');
  });
});
