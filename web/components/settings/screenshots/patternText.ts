// What the screenshots block says about a file-name pattern: the sample name it previews and the
// message of a pattern that cannot be used.

import type { TFunction } from 'i18next';
import { renderExportPattern, validateExportPattern } from '../../../domain/drawings/export';

/** The sample drawing the preview and the dialog's example are named after (short id preview1). */
const PATTERN_PREVIEW_ID = 'preview-1234-5678-abcd-ef0123456789';

/** The first name an export under the pattern would take, for a drawing made now. */
export function patternPreviewName(pattern: string, now: number = Date.now()): string {
  return `${renderExportPattern(pattern, { id: PATTERN_PREVIEW_ID, createdAt: now })}.png`;
}

const ERROR_KEYS = {
  empty: 'settings.screenshotsFilenamePatternErrorEmpty',
  'edge-whitespace': 'settings.screenshotsFilenamePatternErrorEdgeWhitespace',
  'unknown-token': 'settings.screenshotsFilenamePatternErrorUnknownToken',
  'forbidden-chars': 'settings.screenshotsFilenamePatternErrorForbiddenChars',
  'too-long': 'settings.screenshotsFilenamePatternErrorTooLong',
} as const;

/** Why the pattern cannot be applied, in the user's language; null for a valid pattern. */
export function patternErrorText(pattern: string, t: TFunction): string | null {
  const check = validateExportPattern(pattern);
  if (check.valid) return null;
  return t(ERROR_KEYS[check.error], { token: check.token ?? '' });
}
