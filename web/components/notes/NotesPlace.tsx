import { PlaceFrame } from '../place';
import { useNotesPlace } from './useNotesPlace';
import '../list-place/listPlace.css';

/**
 * What the list pane shows for the notes store's places (notes, archive, the notes open in windows,
 * trash): the frame with its search, order and view mode, and the notes as a virtual grid or list.
 */
export function NotesPlace() {
  const { title, primaryAction, scopeAll, frame } = useNotesPlace();
  return (
    <PlaceFrame
      title={title}
      scopeAll={scopeAll}
      search={{ ...frame.search, placeholder: frame.placeholder }}
      rightActions={frame.rightActions}
      primaryAction={primaryAction}
      beforeContent={frame.beforeContent}
      selectionBar={frame.selectionBar}
      overlays={frame.overlays}
      onContentMouseDown={frame.onContentMouseDown}
      chips={frame.chips}
    >
      {frame.content}
    </PlaceFrame>
  );
}
