import warning from "../../assets/warning.svg";

/** The red round exclamation mark of every message dialog. */
export function WarningIcon() {
  return <img className="warning-icon" src={warning} width={24} height={24} alt="" draggable={false} />;
}
