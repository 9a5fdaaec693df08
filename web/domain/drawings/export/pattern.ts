// File names of automatic exports: a pattern of tokens in braces, rendered from a drawing's id and
// creation time (local time), and the ten names an export may take, best first.

/** The tokens, in their documented order. */
export const exportNameTokens = ['год', 'месяц', 'день', 'час', 'мин', 'сек', 'id'] as const;

type ExportNameToken = (typeof exportNameTokens)[number];

export const DEFAULT_EXPORT_PATTERN = '{год}-{месяц}-{день}_{час}-{мин}-{сек}';

/** The largest UTF-8 length of a whole candidate name, extension included. */
const EXPORT_NAME_MAX_BYTES = 255;

const CANDIDATE_COUNT = 10;

export interface NamedDrawing {
  readonly id: string;
  readonly createdAt: number;
}

/** The sample a pattern's length is measured against: the longest id, 1 January 2026 00:00:00 local time. */
const PATTERN_PROBE_DRAWING: NamedDrawing = {
  id: 'ffffffff-ffff-ffff-ffff-ffffffffffff',
  createdAt: new Date(2026, 0, 1, 0, 0, 0).getTime(),
};

const TOKEN = /\{([^{}]*)\}/g;
const FORBIDDEN = /[/\\:*?"<>|\0]/;

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** The first 8 ASCII letters and digits of the id, in their order; "x" when it has none. */
export function shortDrawingId(id: string): string {
  const short = id.replace(/[^A-Za-z0-9]/g, '').slice(0, 8);
  return short === '' ? 'x' : short;
}

function isToken(name: string): name is ExportNameToken {
  return (exportNameTokens as readonly string[]).includes(name);
}

function tokenValue(token: ExportNameToken, drawing: NamedDrawing): string {
  const d = new Date(drawing.createdAt);
  switch (token) {
    case 'год':
      return String(d.getFullYear());
    case 'месяц':
      return pad2(d.getMonth() + 1);
    case 'день':
      return pad2(d.getDate());
    case 'час':
      return pad2(d.getHours());
    case 'мин':
      return pad2(d.getMinutes());
    case 'сек':
      return pad2(d.getSeconds());
    case 'id':
      return shortDrawingId(drawing.id);
  }
}

/** Each token replaced by its value; a brace pair that is not a token disappears; a lone brace stays. */
export function renderExportPattern(pattern: string, drawing: NamedDrawing): string {
  return pattern.replace(TOKEN, (_pair, name: string) => (isToken(name) ? tokenValue(name, drawing) : ''));
}

function hasIdToken(pattern: string): boolean {
  return pattern.includes('{id}');
}

/** The plain name, or with `idForm` the name with the short id appended (unless the pattern has {id}). */
function exportFileName(drawing: NamedDrawing, pattern: string, idForm: boolean): string {
  const rendered = renderExportPattern(pattern, drawing);
  if (!idForm || hasIdToken(pattern)) return `${rendered}.png`;
  return `${rendered}_${shortDrawingId(drawing.id)}.png`;
}

/** Ten names: the plain one, the id form when it differs, then the id form with _2, _3, … */
export function exportNameCandidates(drawing: NamedDrawing, pattern: string): string[] {
  const plain = exportFileName(drawing, pattern, false);
  const idForm = exportFileName(drawing, pattern, true);
  const names = [plain];
  if (idForm !== plain) names.push(idForm);
  const stem = idForm.slice(0, -'.png'.length);
  for (let n = 2; names.length < CANDIDATE_COUNT; n += 1) names.push(`${stem}_${n}.png`);
  return names;
}

type PatternError = 'empty' | 'edge-whitespace' | 'forbidden-chars' | 'unknown-token' | 'too-long';

export type PatternValidation = { readonly valid: true } | { readonly valid: false; readonly error: PatternError; readonly token?: string };

const utf8Length = (text: string): number => new TextEncoder().encode(text).length;

export function validateExportPattern(pattern: string): PatternValidation {
  const trimmed = pattern.trim();
  if (trimmed === '') return { valid: false, error: 'empty' };
  if (trimmed !== pattern) return { valid: false, error: 'edge-whitespace' };
  if (FORBIDDEN.test(pattern.replace(TOKEN, ''))) return { valid: false, error: 'forbidden-chars' };
  for (const [, name = ''] of pattern.matchAll(TOKEN)) {
    if (!isToken(name)) return { valid: false, error: 'unknown-token', token: name };
  }
  const longest = Math.max(...exportNameCandidates(PATTERN_PROBE_DRAWING, pattern).map(utf8Length));
  if (longest > EXPORT_NAME_MAX_BYTES) return { valid: false, error: 'too-long' };
  return { valid: true };
}

/** The pattern when it is valid, else the default. */
export function effectiveExportPattern(pattern: string | null | undefined): string {
  return typeof pattern === 'string' && validateExportPattern(pattern).valid ? pattern : DEFAULT_EXPORT_PATTERN;
}

/** The candidates under the effective pattern. */
export function patternCandidates(drawing: NamedDrawing, pattern: string | null | undefined): string[] {
  return exportNameCandidates(drawing, effectiveExportPattern(pattern));
}
