// Shows the page's question about closing over texts not stored; rendered once in the main window
// and in each note window, inside the notes store's provider.

import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { UnstoredTextDialog } from './UnstoredTextDialog';

export function UnstoredTextPromptHost() {
  const question = useNotesStore((s) => s.unstoredQuestion);
  const store = useNotesStoreApi();
  return <UnstoredTextDialog question={question} onAnswer={store.answerUnstoredQuestion} textsOf={store.unstoredTextsOf} />;
}
