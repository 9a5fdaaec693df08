import type { FacetKind } from '../../domain/selection';
import { GLYPHS } from '../kit/icons';

export const FACET_GLYPHS: Readonly<Record<FacetKind, number>> = { note: GLYPHS.notes, task: GLYPHS.tasks, drawing: GLYPHS.drawings };

/** The text keys of the kinds' names ("Notes", "Tasks", "Drawings"). */
export const FACET_NAME_KEYS: Readonly<Record<FacetKind, string>> = { note: 'nav.notes', task: 'nav.tasks', drawing: 'nav.drawings' };
