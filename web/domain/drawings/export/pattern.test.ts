import { describe, expect, it } from 'vitest';
import {
  DEFAULT_EXPORT_PATTERN,
  effectiveExportPattern,
  exportNameCandidates,
  patternCandidates,
  renderExportPattern,
  shortDrawingId,
  validateExportPattern,
} from './pattern';

const march5 = { id: '1a2b3c4d-9999-4000-8000-000000000000', createdAt: new Date(2026, 2, 5, 14, 7, 9).getTime() };

describe('export names', () => {
  it('gives the default pattern ten candidates: plain, id form, id form _2 to _9', () => {
    expect(patternCandidates(march5, null)).toEqual([
      '2026-03-05_14-07-09.png',
      '2026-03-05_14-07-09_1a2b3c4d.png',
      ...[2, 3, 4, 5, 6, 7, 8, 9].map((n) => `2026-03-05_14-07-09_1a2b3c4d_${n}.png`),
    ]);
  });

  it('never appends a second id to a pattern that has {id}', () => {
    expect(exportNameCandidates(march5, '{id}')).toEqual(['1a2b3c4d.png', ...[2, 3, 4, 5, 6, 7, 8, 9, 10].map((n) => `1a2b3c4d_${n}.png`)]);
  });

  it.each([
    ['{год}{нет} {id}{', '2026 1a2b3c4d{'],
    ['{}x}', 'x}'],
    ['{месяц}/{день} {час}:{мин}:{сек}', '03/05 14:07:09'],
  ])('renders %s as %s', (pattern, text) => {
    expect(renderExportPattern(pattern, march5)).toBe(text);
  });

  it.each([
    ['1a2b3c4d-ef', '1a2b3c4d'],
    ['--ab--', 'ab'],
    ['ж-ж-ж', 'x'],
    ['', 'x'],
  ])('shortens id %s to %s', (id, short) => {
    expect(shortDrawingId(id)).toBe(short);
  });
});

describe('validateExportPattern', () => {
  // The longest candidate of the sample drawing is the id form with "_9": "_", the 8-character id, "_9" and ".png" add 15 bytes.
  const fits = 'a'.repeat(255 - 15);
  it.each([
    ['   ', { valid: false, error: 'empty' }],
    [' {год}', { valid: false, error: 'edge-whitespace' }],
    ['{год}\t', { valid: false, error: 'edge-whitespace' }],
    ['{час}:{мин}', { valid: false, error: 'forbidden-chars' }],
    ['a\0b', { valid: false, error: 'forbidden-chars' }],
    ['{year}-{id}', { valid: false, error: 'unknown-token', token: 'year' }],
    ['x{}', { valid: false, error: 'unknown-token', token: '' }],
    ['{a:b}', { valid: false, error: 'unknown-token', token: 'a:b' }],
    ['{год', { valid: true }],
    [fits, { valid: true }],
    [`${fits}a`, { valid: false, error: 'too-long' }],
    ['я'.repeat(120), { valid: true }],
    ['я'.repeat(121), { valid: false, error: 'too-long' }],
    [DEFAULT_EXPORT_PATTERN, { valid: true }],
  ])('judges %j', (pattern, verdict) => {
    expect(validateExportPattern(pattern)).toEqual(verdict);
  });

  it('uses the default in place of an invalid pattern', () => {
    expect(effectiveExportPattern('{bad}')).toBe(DEFAULT_EXPORT_PATTERN);
    expect(effectiveExportPattern('shot-{id}')).toBe('shot-{id}');
    expect(patternCandidates(march5, '  ')[0]).toBe('2026-03-05_14-07-09.png');
  });
});
