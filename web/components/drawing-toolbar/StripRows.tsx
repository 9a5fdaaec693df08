import type { StripGroup, StripLayout } from '../../domain/drawing-zoom';
import { drawingPanelClasses } from '../annotation';
import type { DrawingEditProps } from './DrawingToolbarProps';
import { SizeGroup } from './SizeGroup';
import { StyleToggles } from './StyleToggles';
import { SwatchGroup } from './SwatchGroup';
import { ToolGroup } from './ToolGroup';

function Group({ group, props }: { readonly group: StripGroup; readonly props: DrawingEditProps }) {
  switch (group) {
    case 'tools':
      return <ToolGroup tool={props.tool} onToolChange={props.onToolChange} />;
    case 'colors':
      return <SwatchGroup currentStyle={props.currentStyle} inkToken={props.inkToken} onStylePatch={props.onStylePatch} />;
    case 'sizes':
      return (
        <>
          <span className="kelpa-drawing-stripSpacer" />
          <SizeGroup sizePreset={props.sizePreset} textMode={props.textMode} onSizePreset={props.onSizePreset} />
          <StyleToggles {...props} />
        </>
      );
  }
}

/** The edit groups that do not fit into the strip, in the rows the layout gives them. */
export function StripRows({ layout, props }: { readonly layout: StripLayout; readonly props: DrawingEditProps }) {
  return (
    <>
      {layout.rows.map((row) => (
        <div
          key={row.join()}
          className={`kelpa-drawing-stripRow ${drawingPanelClasses.panelStripGroupRow}`}
          data-drawing-strip-row={row.join(' ')}
        >
          {row.map((group) => (
            <Group key={group} group={group} props={props} />
          ))}
        </div>
      ))}
    </>
  );
}
