// The draft file's text: one JSON object with the draft's annotations and backdrop flag, the time
// of writing and (version 2) the fingerprint of the saved state the draft was made from.

import { ANNOTATION_KINDS, toAnnotation, type Annotation } from '../annotations';
import type { DrawingAnnotation } from '../records';
import type { DrawingDraft } from '../drafts/types';

const DRAFT_FILE_VERSION = 2;

type DraftBase = { readonly rule: 'content'; readonly fingerprint: string } | { readonly rule: 'time' };

export interface ParsedDraftFile {
  readonly annotations: Annotation[];
  readonly hasBackdrop: boolean;
  readonly savedAt: number;
  readonly base: DraftBase;
}

export interface ParsedDraftFileWithId extends ParsedDraftFile {
  readonly drawingId: string;
}

export function serializeDrawingDraft(
  draft: Pick<DrawingDraft, 'id' | 'annotations' | 'hasBackdrop'>,
  savedAt: number,
  baseFingerprint: string,
): string {
  return JSON.stringify({
    version: DRAFT_FILE_VERSION,
    drawingId: draft.id,
    annotations: draft.annotations,
    hasBackdrop: draft.hasBackdrop,
    savedAt,
    baseFingerprint,
  });
}

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const isKind = (value: unknown): boolean => typeof value === 'string' && (ANNOTATION_KINDS as readonly string[]).includes(value);
const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/**
 * One annotation record of a file. Besides the fields every record needs, its geometry must be
 * readable for its type: the editor draws what it picks up, so a shape it cannot draw rejects
 * the file rather than reaching the canvas.
 */
function readRecord(value: unknown): Annotation | null {
  if (!isObject(value)) return null;
  const { id, drawingId, type, geometry, style, z, isDeleted } = value;
  if (typeof id !== 'string' || typeof drawingId !== 'string' || !isKind(type)) return null;
  if (!isObject(geometry) || !isKind(geometry['kind']) || !isObject(style)) return null;
  if (typeof z !== 'number' || !Number.isFinite(z) || typeof isDeleted !== 'boolean') return null;
  const text = value['text'];
  const record = { ...value, text: typeof text === 'string' ? text : null } as unknown as DrawingAnnotation;
  const typed = toAnnotation(record);
  return typed === null ? null : ({ ...value, ...typed } as Annotation);
}

/** The file's content when it is a draft file of a version this program reads; null otherwise. */
export function parseDrawingDraftText(text: string): ParsedDraftFileWithId | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(value)) return null;
  let base: DraftBase;
  if (value['version'] === 2) {
    const fingerprint = value['baseFingerprint'];
    if (!nonEmptyText(fingerprint)) return null;
    base = { rule: 'content', fingerprint };
  } else if (value['version'] === 1) {
    base = { rule: 'time' };
  } else {
    return null;
  }
  const { drawingId, hasBackdrop, savedAt, annotations } = value;
  if (!nonEmptyText(drawingId) || typeof hasBackdrop !== 'boolean') return null;
  if (typeof savedAt !== 'number' || !Number.isFinite(savedAt) || !Array.isArray(annotations)) return null;
  const records: Annotation[] = [];
  for (const item of annotations) {
    const record = readRecord(item);
    if (record === null) return null;
    records.push(record);
  }
  return { drawingId, annotations: records, hasBackdrop, savedAt, base };
}
