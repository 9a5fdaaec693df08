// Builds the panel's draft once the open step has read the row and its annotations: from the draft
// file when it is picked up (a crash or a hand-off left it), else from the saved state. A drawing
// restored from the Trash is built again.

import { notifications } from '@mantine/notifications';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import {
  decideDraftPickup,
  draftFromFile,
  editorDraftFromSaved,
  type Annotation,
  type DraftOnDisk,
  type Drawing,
} from '../../domain/drawings';
import type { DrawingDraftSession } from '../../domain/drawing-panel';
import type { EditorDraftHandle } from './useEditorDraft';
import type { PanelOpen } from './usePanelOpen';

export interface BuildDraftInput {
  readonly drawingId: string;
  readonly row: Drawing | null;
  readonly annotations: readonly Annotation[] | null;
  readonly open: PanelOpen;
  readonly editor: EditorDraftHandle;
  readonly session: DrawingDraftSession;
  readonly deviceId: string;
  /** A hand-off brought the drawing here: its draft file is picked up without the recovered notice. */
  readonly handoff: boolean;
  /** The draft was built again for a drawing restored from the Trash. */
  readonly onRevive: () => void;
}

export interface BuiltFor {
  readonly id: string;
  readonly isDeleted: boolean;
}

export interface BuildState {
  readonly builtFor: React.MutableRefObject<BuiltFor | null>;
  /** The draft file seen when the draft was built for a drawing in the Trash. */
  readonly trashedDraft: React.MutableRefObject<DraftOnDisk | null>;
}

export function useBuildDraft(input: BuildDraftInput): BuildState {
  const { t } = useTranslation();
  const { drawingId, row, annotations, editor, session, deviceId, handoff, onRevive } = input;
  const { freshFor, onDisk: onDiskRef } = input.open;
  const builtFor = useRef<BuiltFor | null>(null);
  const trashedDraft = useRef<DraftOnDisk | null>(null);

  useEffect(() => {
    // A new drawing starts from nothing.
    return () => {
      builtFor.current = null;
      trashedDraft.current = null;
      editor.set(null, null);
    };
  }, [drawingId, editor]);

  useEffect(() => {
    if (row === null || row.id !== drawingId || freshFor !== drawingId || annotations === null) return;
    const built = builtFor.current;
    const revive = built !== null && built.id === drawingId && built.isDeleted && !row.isDeleted;
    if (built !== null && built.id === drawingId && !revive) return;

    builtFor.current = { id: drawingId, isDeleted: row.isDeleted };
    const kept = onDiskRef.current;
    const onDisk = kept !== null && kept.id === drawingId ? kept.answer : null;
    if (!row.isDeleted) onDiskRef.current = null;
    trashedDraft.current = row.isDeleted ? onDisk : null;

    const decision = decideDraftPickup({ onDisk, current: { row, annotations }, intent: handoff ? 'handoff' : 'open' });
    if (decision.kind === 'pickup') {
      editor.set(draftFromFile(row, decision.draft, deviceId), { row, annotations });
      session.adopt();
    } else {
      editor.set(editorDraftFromSaved(row, annotations, deviceId), { row, annotations });
    }
    if (revive) onRevive();
    if (decision.kind === 'pickup' && decision.notify) {
      notifications.show({
        color: 'yellow',
        title: t('drawingPanel.recoveredDraftTitle'),
        message: t('drawingPanel.recoveredDraftMessage'),
      });
    }
  }, [drawingId, row, annotations, freshFor, onDiskRef, editor, session, deviceId, handoff, onRevive, t]);

  return { builtFor, trashedDraft };
}
