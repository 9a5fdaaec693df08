import { useTranslation } from 'react-i18next';
import { DRAWING_TOOLS, type DrawingTool } from '../../domain/annotation-canvas';
import { TOOL_GLYPHS, ToolbarToggleButton } from '../annotation';

/** The tools as one segmented group. */
export function ToolGroup({ tool, onToolChange }: { readonly tool: DrawingTool; readonly onToolChange: (tool: DrawingTool) => void }) {
  const { t } = useTranslation();
  return (
    <div className="kelpa-drawing-stripTools" role="group">
      {DRAWING_TOOLS.map((each) => (
        <span key={each} data-drawing-tool={each}>
          <ToolbarToggleButton
            icon={TOOL_GLYPHS[each]}
            label={t(`drawingEditor.tools.${each}`)}
            pressed={tool === each}
            onClick={() => onToolChange(each)}
            tool
          />
        </span>
      ))}
    </div>
  );
}
