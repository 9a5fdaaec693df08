// A note in a window of its own.

// The window is its note's editor: its code comes with the window's, not on demand.
import { EditorPanel } from '../../components/editor/EditorPanel';
import { UnstoredTextPromptHost } from '../../components/unstored-text';
import { cachedNote, useNotesStore } from '../../stores/notes-store';
import { useSetting, editorNoteColorSetting, satelliteNoteColorSetting } from '../../platform/settings';
import { bootstrapNoteWindow, type NoteWindowBoot } from './noteWindowBootstrap';
import { SatelliteBootstrap } from './SatelliteBootstrap';
import { SatelliteRoot } from './SatelliteRoot';

function NoteWindowView({ boot }: { boot: NoteWindowBoot }) {
  const color = useNotesStore((state) => cachedNote(state, boot.noteId)?.color ?? null);
  const satelliteColor = useSetting(satelliteNoteColorSetting);
  const editorColor = useSetting(editorNoteColorSetting);
  const colored = satelliteColor && editorColor && color !== null && color !== 'default';
  return (
    <SatelliteRoot className={colored ? `noteColor-${color} coloredTitleBar` : undefined}>
      <EditorPanel noteId={boot.noteId} visible isWindow onWindowNoteGone={boot.onNoteGone} />
      <UnstoredTextPromptHost />
    </SatelliteRoot>
  );
}

export function NoteWindowApp({ noteId }: { noteId: string }) {
  return (
    <SatelliteBootstrap bootstrap={(adapter, deviceId, isEvictable) => bootstrapNoteWindow(adapter, deviceId, noteId, isEvictable)}>
      {(boot) => <NoteWindowView boot={boot} />}
    </SatelliteBootstrap>
  );
}
