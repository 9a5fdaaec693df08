import { PlaceFrame } from '../place';
import { useDrawingsView } from './useDrawingsView';
import './drawingsPlace.css';

/** The drawings place of the workspace: the live drawings or their archive, as a gallery or a list. */
export function DrawingsPlace() {
  const { header, entity } = useDrawingsView();
  return (
    <PlaceFrame
      title={header.title}
      search={{ ...entity.search, placeholder: header.searchPlaceholder }}
      rightActions={entity.rightActions}
      primaryAction={header.primaryAction}
      beforeContent={entity.beforeContent}
      selectionBar={entity.selectionBar}
      overlays={entity.overlays}
      onContentMouseDown={entity.onContentMouseDown}
      chips={entity.chips}
    >
      {entity.content}
    </PlaceFrame>
  );
}
