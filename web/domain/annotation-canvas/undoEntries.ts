// The undo entry the canvas pushes for each change it made. The entries call the host's current
// callbacks (read when they run), so an entry outlives the render that made it.

import type { Annotation, AnnotationGeometry, AnnotationInput } from '../drawings/annotations';
import type { AnnotationChange, UndoCommand } from './types';

export interface AnnotationEdits {
  readonly add: (id: string, input: AnnotationInput) => void;
  readonly update: (id: string, change: AnnotationChange) => void;
  readonly tombstone: (id: string) => void;
}

export type EditsSource = () => AnnotationEdits;

export function addedEntry(edits: EditsSource, id: string, input: AnnotationInput): UndoCommand {
  return { undo: () => edits().tombstone(id), redo: () => edits().add(id, input) };
}

/** The input that brings a removed annotation back as it was. */
export function inputOf(annotation: Annotation): AnnotationInput {
  const base = { type: annotation.type, geometry: annotation.geometry, style: annotation.style, z: annotation.z };
  return annotation.text === null ? base : { ...base, text: annotation.text };
}

export function deletedEntry(edits: EditsSource, annotation: Annotation): UndoCommand {
  const input = inputOf(annotation);
  return { undo: () => edits().add(annotation.id, input), redo: () => edits().tombstone(annotation.id) };
}

export function geometryEntry(edits: EditsSource, id: string, origin: AnnotationGeometry, geometry: AnnotationGeometry): UndoCommand {
  return { undo: () => edits().update(id, { geometry: origin }), redo: () => edits().update(id, { geometry }) };
}

export function textEntry(edits: EditsSource, id: string, oldText: string | null, text: string): UndoCommand {
  return { undo: () => edits().update(id, { text: oldText }), redo: () => edits().update(id, { text }) };
}
